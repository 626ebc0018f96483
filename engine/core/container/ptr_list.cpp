/*
 * Links pooled nodes into a list whose head and tail are both null when it is empty. Adding takes
 * a node from the pool and hooks it to one end; removing unhooks it and gives it back. When the
 * last node goes, the pool's blocks are freed as well, so a later add allocates afresh.
 */
#include "engine/core/container/ptr_list.h"

namespace vz {

PtrList::PtrList(int32_t nodesPerBlock) : nodes_(nodesPerBlock > 0 ? nodesPerBlock : 128) {}

// Fills in only the new node's own links and counts it; the caller must still point the
// neighbours, head or tail at it.
PtrList::Node* PtrList::NewNode(Node* previous, Node* next) {
  Node* node = nodes_.NewNode();
  if (!node) return nullptr;
  node->previous = previous;
  node->next = next;
  node->data = nullptr;
  ++count_;
  return node;
}

// The node must be unlinked already, since the pool reuses its next pointer for the free list.
void PtrList::FreeNode(Node* node) {
  nodes_.FreeNode(node);
  if (--count_ == 0) RemoveAll();
}

Position PtrList::AddTail(void* data) {
  Node* node = NewNode(tail_, nullptr);
  if (!node) return nullptr;
  node->data = data;
  if (tail_) {
    tail_->next = node;
  } else {
    head_ = node;
  }
  tail_ = node;
  return node;
}

Position PtrList::AddHead(void* data) {
  Node* node = NewNode(nullptr, head_);
  if (!node) return nullptr;
  node->data = data;
  if (head_) {
    head_->previous = node;
  } else {
    tail_ = node;
  }
  head_ = node;
  return node;
}

void PtrList::RemoveAll() {
  nodes_.FreeAll();
  head_ = tail_ = nullptr;
  count_ = 0;
}

void PtrList::RemoveAt(Position position) {
  Node* node = static_cast<Node*>(position);
  if (!node) return;
  // A node without a previous one is the head, so the head moves on; the tail is handled alike
  // below. Removing the only node sets both to null.
  if (node->previous) {
    node->previous->next = node->next;
  } else {
    head_ = node->next;
  }
  if (node->next) {
    node->next->previous = node->previous;
  } else {
    tail_ = node->previous;
  }
  FreeNode(node);
}

void* PtrList::GetHead() const { return head_ ? head_->data : nullptr; }

void* PtrList::GetTail() const { return tail_ ? tail_->data : nullptr; }

void* PtrList::GetNext(Position& position) const {
  Node* node = static_cast<Node*>(position);
  if (!node) return nullptr;
  // Moved on before returning, so the caller may remove the node just visited and continue. Null
  // data looks the same as the end, so loops should test the position.
  position = node->next;
  return node->data;
}

void* PtrList::GetPrev(Position& position) const {
  Node* node = static_cast<Node*>(position);
  if (!node) return nullptr;
  position = node->previous;
  return node->data;
}

void* PtrList::GetAt(Position position) const {
  Node* node = static_cast<Node*>(position);
  return node ? node->data : nullptr;
}

void PtrList::SetAt(Position position, void* data) {
  if (Node* node = static_cast<Node*>(position)) node->data = data;
}

Position PtrList::Find(const void* data, Position start) const {
  Node* node = start ? static_cast<Node*>(start) : head_;
  for (; node; node = node->next) {
    if (node->data == data) return node;
  }
  return nullptr;
}

}  // namespace vz
