#ifndef VZ_ENGINE_CORE_CONTAINER_PTR_LIST_H
#define VZ_ENGINE_CORE_CONTAINER_PTR_LIST_H

// Doubly linked list of pointers with nodes from blocks. A node is usable as a
// Position. It does not own its data pointers.

#include <cstdint>

#include "engine/core/container/block_chain.h"
#include "engine/core/container/position.h"

namespace vz {

class PtrList {
 public:
  explicit PtrList(int32_t nodesPerBlock = 128);
  ~PtrList() { RemoveAll(); }
  PtrList(const PtrList&) = delete;
  PtrList& operator=(const PtrList&) = delete;

  int32_t GetCount() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }

  // The new node, or null when storage cannot be had (the list is unchanged).
  Position AddTail(void* data);
  Position AddHead(void* data);
  // Forgets every node and frees the blocks; the data pointers are not touched.
  void RemoveAll();
  // Unlinks the node at position (which must be one of this list's).
  void RemoveAt(Position position);

  Position GetHeadPosition() const { return head_; }
  Position GetTailPosition() const { return tail_; }
  void* GetHead() const;
  void* GetTail() const;
  // The data at position, then position moves to the next (or previous) node.
  void* GetNext(Position& position) const;
  void* GetPrev(Position& position) const;
  void* GetAt(Position position) const;
  void SetAt(Position position, void* data);
  // The first node holding data at or after start (null: from the head).
  Position Find(const void* data, Position start = nullptr) const;

  struct Node {
    Node* next;
    Node* previous;
    void* data;
  };

 private:
  Node* NewNode(Node* previous, Node* next);
  void FreeNode(Node* node);

  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  int32_t count_ = 0;
  NodePool<Node> nodes_;
};

}  // namespace vz

#endif
