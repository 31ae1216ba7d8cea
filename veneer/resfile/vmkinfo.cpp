#include "veneer/resfile/vmkinfo.h"

#include "veneer/platform/base/ctime.h"

void CVMKInfo::InitInfo(unsigned short majorVersion, unsigned short minorVersion) {
    m_wMajorVersion = majorVersion;
    m_wMinorVersion = minorVersion;
    m_wBuildVersion = 0;
    m_wLanguageCode = 1033;
    m_wLanguageSubCode = 1200;
    m_strEngineDesc = "Nalvo Engine II (Orsk)";
    m_strAppDesc = "GUI for ???";
    m_strCopyrightDesc = "Copyright (C) ";
    // One moment for both texts, so the year in the copyright matches the date.
    const CTime now = CTime::GetCurrentTime();
    m_strCopyrightDesc += now.Format("%Y");
    m_strDateDesc = now.Format("%A, %B %d, %Y");
    m_strDesignerDesc = "Unknown";
}
