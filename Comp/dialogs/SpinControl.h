#pragma once
// Spin controls: a position inside an integer range with small and large steps, moved by the
// library's scroll events; TDM_Spinner binds one to a "TSSpinner32" or "TSSpinnerHoriz32" window
// and shows the pressed arrow.
#include "Control.h"

class TDM_SpinControl : public TDM_Control {
public:
    // Sends the range and position to the window.
    void UpdateControl() override;
    void UpdateValue() override;
    // Scroll events move the position (unless the field drives it), go to the listener, and a
    // moved position follows as event 700.
    BOOL OnControlEvent(TDM_Control* source, int id, int event, LPARAM data) override;

    // The position is moved into the range (min first).
    virtual void SetRange(int min, int max);
    // Clamped into the range; a new position marks the control modified.
    virtual void SetPos(int pos);
    virtual void GetRange(int* min, int* max);
    virtual int GetPos();
    // Each raises its event when asked; the spinner window also shows the arrow pressed.
    virtual void PageUp(BOOL raise);
    virtual void PageDown(BOOL raise);
    virtual void LineUp(BOOL raise);
    virtual void LineDown(BOOL raise);
    virtual void Release();
    // The control that listens to the spinner (and that a spinner window sits beside).
    virtual void SetBuddy(TDM_Control* control);

    void SetSteps(int largeDown, int largeUp);
    void SetSmallSteps(int smallDown, int smallUp);
    void GetLargeSteps(int* down, int* up) const;
    void GetSmallSteps(int* down, int* up) const;
    int GetLargeDown() const { return m_largeDown; }
    int GetLargeUp() const { return m_largeUp; }
    int GetSmallDown() const { return m_smallDown; }
    int GetSmallUp() const { return m_smallUp; }
    // When set, scroll events leave the position to the listening field.
    void SetFieldDriven(BOOL on) { m_fieldDriven = on; }
    BOOL IsFieldDriven() const { return m_fieldDriven; }

protected:
    int m_min = 0;
    int m_max = 100;
    int m_pos = 10;
    int m_largeDown = -10;
    int m_largeUp = 10;
    int m_smallDown = -1;
    int m_smallUp = 1;
    BOOL m_fieldDriven = FALSE;
};

class TDM_Spinner : public TDM_SpinControl {
public:
    // An empty range disables the window.
    void SetRange(int min, int max) override;
    void PageUp(BOOL raise) override;
    void PageDown(BOOL raise) override;
    void LineUp(BOOL raise) override;
    void LineDown(BOOL raise) override;
    void Release() override;
    void SetBuddy(TDM_Control* control) override;
    // The arrows' notifications become scroll events.
    void OnCommand(HWND dialog, int id, HWND control, UINT code) override;

    void SetRepeatRate(int ms);
    int GetRepeatRate();
    void SetDefaultSize();

private:
    void PressArrow(int part);
};
