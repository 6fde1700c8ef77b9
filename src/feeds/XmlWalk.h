#pragma once

#include <libxml/tree.h>

// The node after `n` in a pre-order walk of `root`'s subtree, or null at its
// end. Only elements are entered: the children of entity references (their
// expansion) are never visited. Iterative, so deep documents cannot exhaust
// the stack.
inline xmlNode* NextInPreOrder(const xmlNode* n, const xmlNode* root) {
    if (n->children && n->type == XML_ELEMENT_NODE) return n->children;
    while (n && n != root && !n->next) n = n->parent;
    return n && n != root ? n->next : nullptr;
}
