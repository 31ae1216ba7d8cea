// CGMWERApp: the application object of an application whose windows come from a skin file.
// The application names the file and accepts its info chunk; the object keeps the file open
// for the whole run, positioned at the design group, because every design-driven frame reads
// its design from it.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/cstring.h"
#include "veneer/resfile/vmkformat.h"
#include "veneer/resfile/vmkinfo.h"
#include "veneer/window/gmwapp.h"

class VENEER_API CGMWERApp : public CGMWApp {
public:
    CGMWERApp() = default;
    // The file (when this object opened it) and the info go before the CGMWApp members.
    ~CGMWERApp() override = default;

    // Opens the file the application names, reads its info, lets the application accept it
    // and appends the file's global bitmaps. 1 on success, 0 on failure; no exception gets
    // out. After a failure past opening, the file stays open and the info holds what was
    // read from it; a file whose reads fail (an I/O error) leaves the info and the global
    // bitmaps as they were.
    int LoadApp();
    // Switches to the file the application now names, when that is another file: the info is
    // replaced and the global bitmaps refreshed by ID. 1 when it switched; 0 otherwise, with
    // the open file, its position, the info and the global bitmaps as they were. The same
    // file means the same path text, as CFile::GetFilePath reports it for both names.
    int RefreshApp();
    unsigned short GetEREngineVersion() const { return 2; }

    // The path of the skin file to load; empty when there is none.
    virtual void GetResourceFilePath(CString& path) = 0;
    // Nonzero to accept the file whose info chunk was just read, 0 to refuse it.
    virtual int VerifyResourceInfo(CVMKInfo* info) = 0;

    CVMKInfo m_VMKInfo;
    CVMKFormat m_VMKFormat;

    DECLARE_MESSAGE_MAP()

private:
    int AdoptGlobals(CDibEditList& incoming);
};
