#include "veneer/window/gmwerapp.h"

BEGIN_MESSAGE_MAP(CGMWERApp, CGMWApp)
ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

int CGMWERApp::LoadApp() {
    CString path;
    GetResourceFilePath(path);
    if (path.IsEmpty())
        return 0;
    if (!m_VMKFormat.SetInputFile(path))
        return 0;
    if (!m_VMKFormat.InitVerifyVMKFFile())
        return 0;
    if (!m_VMKFormat.ParseInfo(&m_VMKInfo))
        return 0;
    if (!VerifyResourceInfo(&m_VMKInfo))
        return 0;
    // A file without a global group is still a skin: its list simply stays as it is.
    m_VMKFormat.ParseGlobalBMP(m_DibEditList);
    return 1;
}

int CGMWERApp::RefreshApp() {
    CString path;
    GetResourceFilePath(path);
    if (path.IsEmpty())
        return 0;
    CString openPath;
    // The same text names the same file; any other spelling of it is taken as another file.
    if (m_VMKFormat.GetFilePath(openPath) && openPath.str() == path.str())
        return 0;

    // Everything about the new file is checked in objects of its own, so a refused or broken
    // file leaves the application untouched; the temporaries close it on the way out.
    CVMKFormat format;
    CVMKInfo info;
    if (!format.SetInputFile(path) || !format.InitVerifyVMKFFile() || !format.ParseInfo(&info) ||
        !VerifyResourceInfo(&info))
        return 0;

    m_VMKInfo.Copy(info);
    m_VMKFormat.CopyNKill(format);
    m_VMKFormat.RefreshGlobalBMP(m_DibEditList);
    return 1;
}
