/* Body of the version-resource test DLLs: they carry only their resources. */
int sysfacts_stub_marker;
