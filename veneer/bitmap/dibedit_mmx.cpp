#include "veneer/bitmap/dibedit.h"
#include "veneer/platform/base/cpufeatures.h"

int CDibEdit::CheckMMXTechnology() {
#if defined(__x86_64__) || defined(__i386__)
    // CPUID goes through a check of the highest function, so it cannot fault; on x86-64
    // EMMS is architectural. The instruction still runs once, as the check promises.
    if (!veneer::HasMMX())
        return 0;
    asm volatile("emms");
    return 1;
#else
    return 0;
#endif
}

int CDibEdit::TryEnableMMXSupport() {
    m_bMMXEnabled = CheckMMXTechnology();
    return m_bMMXEnabled;
}
