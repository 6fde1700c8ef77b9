#pragma once

#include <vector>

template <typename Apply>
void ForEachElement(const XmlNode& root, Apply&& apply) {
    // An explicit stack: the walk's depth never depends on the call stack.
    std::vector<XmlNode> pending{root};
    while (!pending.empty()) {
        const XmlNode node = pending.back();
        pending.pop_back();
        if (!node.IsElement()) continue;
        apply(node);
        if (!node.HasChildNodes()) continue;
        const std::vector<XmlNode> children = node.ChildNodes();
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
    }
}
