// Copy-on-write handles and the line-style piece of the graphics state.

#include <gtest/gtest.h>

#include "engine/page/graph_state.h"
#include "engine/page/path_data.h"

namespace vz_test {
namespace {

using vz::GraphState;
using vz::GraphStateRef;
using vz::PathRef;

// Checks when a handle shares its block and when it gets one of its own, by following reference
// counts through copying, assigning, modifying and clearing. GetModify is the gate for writes: it
// creates a block for a null handle, returns a sole owner's block as it is, and copies a shared
// one first. The last test applies the same rule to the dash array, which the line style owns.
TEST(SharedRefTest, GetModifyCopiesOnlyASharedBlock) {
  GraphStateRef a;
  EXPECT_TRUE(a.IsNull());
  GraphState* fresh = a.GetModify();  // a null handle gets a new block
  ASSERT_NE(nullptr, fresh);
  EXPECT_EQ(1, a.GetRefCount());
  EXPECT_EQ(fresh, a.GetModify());  // count 1: the block itself

  fresh->lineWidth = 3;
  GraphStateRef b(a);
  EXPECT_EQ(2, a.GetRefCount());
  EXPECT_EQ(a, b);
  GraphState* copy = b.GetModify();
  ASSERT_NE(nullptr, copy);
  EXPECT_NE(fresh, copy);
  EXPECT_EQ(1, a.GetRefCount());
  EXPECT_EQ(1, b.GetRefCount());
  EXPECT_EQ(3, copy->lineWidth);
  copy->lineWidth = 5;
  EXPECT_EQ(3, a->lineWidth);
}

TEST(SharedRefTest, AssignNewAndSetNullKeepCountsRight) {
  PathRef a;
  ASSERT_NE(nullptr, a.New());
  a.GetModify()->AppendRect(0, 0, 1, 1);
  a.Assign(a);  // to itself: unchanged
  EXPECT_EQ(1, a.GetRefCount());
  // A rectangle is stored as five points.
  EXPECT_EQ(5, a->GetPointCount());

  PathRef b;
  b = a;
  EXPECT_EQ(2, a.GetRefCount());
  PathRef c(b);
  EXPECT_EQ(3, a.GetRefCount());
  c.New();  // lets go of the shared block
  EXPECT_EQ(2, a.GetRefCount());
  EXPECT_EQ(0, c->GetPointCount());
  b.SetNull();
  EXPECT_TRUE(b.IsNull());
  EXPECT_EQ(0, b.GetRefCount());
  EXPECT_EQ(1, a.GetRefCount());
  // The null handle joins the block of c, raising its count from 1 to 2.
  b.Assign(c);
  EXPECT_EQ(2, c.GetRefCount());
}  // the sanitizer build checks that every block is freed exactly once

TEST(GraphStateTest, NewBlockDefaultsAndDashCopies) {
  GraphStateRef ref;
  const GraphState* fresh = ref.New();
  ASSERT_NE(nullptr, fresh);
  EXPECT_EQ(vz::kLineCapButt, fresh->lineCap);
  EXPECT_EQ(vz::kLineJoinMiter, fresh->lineJoin);
  EXPECT_EQ(10, fresh->miterLimit);
  EXPECT_EQ(1, fresh->lineWidth);
  EXPECT_EQ(0, fresh->dashPhase);
  EXPECT_EQ(0, fresh->GetDashCount());
  EXPECT_EQ(nullptr, fresh->GetDashArray());

  GraphState* state = ref.GetModify();
  ASSERT_TRUE(state->SetDashCount(2));
  state->GetDashArray()[0] = 3;
  state->GetDashArray()[1] = 1;
  GraphStateRef shared(ref);
  GraphState* copy = shared.GetModify();
  ASSERT_EQ(2, copy->GetDashCount());
  // The copied block has its own dash array; a shared pointer would let the 9 written below reach
  // the original.
  EXPECT_NE(state->GetDashArray(), copy->GetDashArray());
  copy->GetDashArray()[0] = 9;
  EXPECT_EQ(3, ref->GetDashArray()[0]);

  EXPECT_TRUE(copy->SetDashCount(0));
  EXPECT_EQ(nullptr, copy->GetDashArray());
  // A negative count is treated as 0 and still reports success.
  EXPECT_TRUE(copy->SetDashCount(-4));
  EXPECT_EQ(0, copy->GetDashCount());
}

}  // namespace
}  // namespace vz_test
