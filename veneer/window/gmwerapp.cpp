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
    // A file without a global group is still a skin: its list simply stays as it is. A group
    // the stream fails in is not: nothing of it is appended, and the load fails.
    veneer::ChunkReadFailure failure;
    m_VMKFormat.ParseGlobalBMP(m_DibEditList, &failure);
    return failure.readError ? 0 : 1;
}

int CGMWERApp::RefreshApp() {
    CString path;
    GetResourceFilePath(path);
    if (path.IsEmpty())
        return 0;

    // Everything about the new file is checked in objects of its own, so a refused or broken
    // file leaves the application untouched; the temporaries close it on the way out.
    CVMKFormat format;
    if (!format.SetInputFile(path))
        return 0;
    // The same text names the same file; any other spelling of it is taken as another file.
    // Both paths are what the file objects report: the text given at open, made absolute
    // against the working directory but with links and "." kept, so a relative name or one
    // through a link compares equal to itself.
    CString openPath, newPath;
    if (m_VMKFormat.GetFilePath(openPath) && format.GetFilePath(newPath) &&
        openPath.str() == newPath.str())
        return 0;

    CVMKInfo info;
    if (!format.InitVerifyVMKFFile() || !format.ParseInfo(&info) || !VerifyResourceInfo(&info))
        return 0;
    // The global bitmaps are refreshed before the switch: the group reader changes them only
    // once it has read the whole group, and a failed stream leaves the old file in place.
    veneer::ChunkReadFailure failure;
    format.RefreshGlobalBMP(m_DibEditList, &failure);
    if (failure.readError)
        return 0;
    m_VMKInfo.Copy(info);
    m_VMKFormat.CopyNKill(format);
    return 1;
}
