/*
 * Holds the single shared definition of the class's static dispatch flag.
 */
#include "veneer/bitmap/dibedit.h"

int CDibEdit::m_bMMXEnabled = 0;
