#include "veneer/resfile/dibeditlist.h"

// The copy is a node of its own, outside any list.
CDibEditNode::CDibEditNode(const CDibEditNode& other)
    : CDibEdit(other), m_wID(other.m_wID), m_strID(other.m_strID) {}

CDibEditNode& CDibEditNode::operator=(const CDibEditNode& other) {
    if (this == &other)
        return *this;
    if (other.IsEmpty())
        Free();
    else if (CopyDib(const_cast<CDibEditNode&>(other)) != DIBERR_NONE)
        return *this;
    // The links stay: they are this node's place in its own list.
    m_wID = other.m_wID;
    m_strID = other.m_strID;
    return *this;
}
