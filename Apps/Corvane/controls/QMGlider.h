#pragma once
// The parameter glider: a glider bound to one amplifier parameter of one channel (or scaled
// output) and one mode. It takes its positions from the driver's range (a linear map over the
// device steps) or from a table of values, writes every position change to the amplifier
// through the controller, reads the amplifier's value back on refresh, shows driver errors, and
// keeps the user's step sensitivity in the profile store.
//
// The parameters themselves are rows of two tables (ParameterGliderTables.cpp): which controller
// calls a glider makes, and how it shows its value. ParameterGliders.h names one small class
// per row.
#include <windows.h>

#include <vector>

#include "controls/Glider.h"
#include "controls/GliderKind.h"
#include "TscApi.h"

class CQM417Controller;

class CQMGlider : public CGlider
{
public:
    CQMGlider(CQM417Controller* pController, int nChannel, int nMode, GliderKind kind);
    ~CQMGlider() override;

    // Init over the range's device steps with the program's drag cursor, the control id taken
    // from the window, then the stored sensitivity.
    virtual void Setup(const GliderFormat* pFormat, const TSC_Range* pRange);
    virtual void SaveSensitivity();
    virtual void LoadSensitivity();
    // Builds the range (or table) and the format, then Setup. FALSE when the range or table
    // could not be had: the glider is then disabled and writes nothing until a later call
    // succeeds.
    virtual BOOL SetupRange();
    // Stores the mode, then Refresh.
    virtual void SetMode(int nMode);

    // Clamps a position left outside a narrowed range (writing it), then reads the amplifier.
    void Refresh() override;
    void FormatValue(int nPos, CString& text, BOOL bWithUnits) override;
    double PosToValue(int nPos) override;
    int ValueToPos(double dValue) override;
    void WriteValue() override;
    void ReadValue() override;

    void SetChannel(int nChannel, BOOL bRefresh);
    int GetChannel() const { return m_nChannel; }
    int GetMode() const { return m_nMode; }
    int GetControlId() const { return m_nControlId; }
    GliderKind GetKind() const { return m_kind; }
    const std::vector<double>& GetTable() const { return m_table; }
    // FALSE while the range or table is missing: the glider then shows "NA", never writes, and
    // stays disabled whatever its page enables.
    BOOL IsUsable() const { return m_bUsable; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CQM417Controller* Controller() const { return m_pController; }
    // The value table; empty for a linear glider.
    void SetTable(std::vector<double> table) { m_table = std::move(table); }
    // The format of the glider's row, its steps computed from the range where the row gives
    // them in units.
    GliderFormat RowFormat(const TSC_Range& range);
    // The range from the row's range getter (cleared first), or over the value table, read
    // from the row's driver table getter when it has one. FALSE (reported) when it failed.
    BOOL ReadRowRange(TSC_Range* pRange);
    BOOL ReadDriverTable();
    // Over the value table's entries; FALSE when it is empty.
    BOOL TableRange(TSC_Range* pRange) const;
    // Setup, usable when the range read succeeded and it has at least one position.
    BOOL SetupWith(const GliderFormat& format, const TSC_Range& range, BOOL bRead);
    // Reports the controller's last error. After a failed write, shows again the value the
    // driver holds, without writing.
    void ReportError();
    void WriteFailed();
    // The row's setter and getter, called with the glider's value.
    virtual BOOL WriteRow(double dValue);
    virtual BOOL ReadRow(double* pdValue);
    // Usable, and not showing again what the amplifier holds after a failed write.
    BOOL CanWrite() const;
    // Digits, decimals and prefix of currents, by the headstage of the glider's channel.
    void LevelDisplayFormat(int* pnDigits, UINT* puDecimals, SIPrefix* pPrefix);
    // Decimals and prefix of resistances, by the headstage of the glider's channel.
    void BridgeDisplayFormat(UINT* puDecimals, SIPrefix* pPrefix);

    int m_nChannel;
    int m_nMode;

private:
    static const int kKeyLength = 1024;

    void MarkUsable(BOOL bUsable);
    // Enabled when usable and the page wants it so.
    void ApplyEnable();
    void SensitivityKey(char* section, char* key) const;

    CQM417Controller* m_pController;
    GliderKind m_kind;
    int m_nControlId = 0;
    std::vector<double> m_table;
    BOOL m_bUsable = FALSE;
    BOOL m_bEnabledByPage = TRUE;   // as the page last enabled the window
    BOOL m_bRangeTried = FALSE;     // SetupRange has run
    BOOL m_bApplyingEnable = FALSE; // the glider's own enabling, not the page's
    BOOL m_bRecovering = FALSE;  // re-reading after a failed write: nothing is sent
};
