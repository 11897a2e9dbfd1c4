/*
 * Holds the process records and the tree nodes made from them. Each node creates its child list in
 * its constructor, so the list is never null. The tree is filled through addChild and read through
 * getChildren, which hands out a fresh list of the same child objects.
 */
#include "framework/win32/ProcessRecords.h"

namespace vexa::win32 {

CProcessInformation::CProcessInformation(uint32_t processId, uint32_t parentProcessId, const String& executableName)
    : processId(processId), parentProcessId(parentProcessId), executableName(executableName) {}

CProcessInformationNode::CProcessInformationNode(uint32_t processId, uint32_t parentProcessId,
                                                 const String& executableName)
    : CProcessInformation(processId, parentProcessId, executableName) {
    createObject(children);
}

P<IList<IProcessInformationNode>> CProcessInformationNode::getChildren() {
    P<CVectorList<IProcessInformationNode>> copy;
    createObject(copy);
    const CVectorList<IProcessInformationNode>& own = *children;
    // The caller receives its own new list, so adding to it or removing from it leaves the node's
    // children unchanged. The child objects themselves are the node's own.
    for (auto child = own.constBegin(), end = own.constEnd(); child != end; ++child) copy->add((*child).get());
    return copy;
}

void CProcessInformationNode::addChild(IProcessInformationNode* child) {
    children->add(child);
}

}  // namespace vexa::win32
