// CDibEdit: a CDib with the editing operations (conversion, composition, blending, geometry).
// It adds no data, so images can be passed around as CDibEdit freely.
#pragma once

#include "veneer/bitmap/dib.h"

class CDibEdit : public CDib {
public:
    using CDib::CDib;

    // Nonzero selects the SIMD workers of the operations that have them. 0 at load time;
    // written only by TryEnableMMXSupport.
    static int m_bMMXEnabled;
};
