#include "veneer/window/gmwerapp.h"

#include <new>
#include <utility>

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

// Hands the pictures of a group read whole to the global nodes by ID, so that the frames'
// pointers to those nodes stay valid; entries with new IDs become new nodes. The new nodes,
// all that can fail, are made first; 0 then, with the list as it was.
int CGMWERApp::AdoptGlobals(CDibEditList& incoming) {
    CDibEditList added;
    for (CDibEditNode* n = incoming.GetFirstNode(); n; n = incoming.GetNextNode(n)) {
        if (m_DibEditList.FindNode(n->GetID()) || added.FindNode(n->GetID()))
            continue;
        CDibEditNode* node = new (std::nothrow) CDibEditNode;
        if (!node)
            return 0;
        node->SetID(n->GetID());
        node->SetIDString(n->GetIDString());
        added.AppendNode(node);
    }
    // A repeated ID refreshes the node the first one matched or made, as a refresh does.
    for (CDibEditNode* n = incoming.GetFirstNode(); n; n = incoming.GetNextNode(n)) {
        CDibEditNode* target = m_DibEditList.FindNode(n->GetID());
        if (!target)
            target = added.FindNode(n->GetID());
        static_cast<CDib&>(*target) = std::move(static_cast<CDib&>(*n));
    }
    m_DibEditList.Splice(added);
    return 1;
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
    // The new global group is read whole, into bitmaps held aside, before anything changes:
    // a group cut short or a failed stream refuses the switch and leaves every node as it
    // was, so the switch is never partial.
    veneer::ChunkReadFailure failure;
    CDibEditList incoming;
    format.ParseGlobalBMP(incoming, &failure);
    if (failure.failed || failure.readError)
        return 0;
    if (!AdoptGlobals(incoming))
        return 0;
    m_VMKInfo.Copy(info);
    m_VMKFormat.CopyNKill(format);
    return 1;
}
