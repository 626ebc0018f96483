#ifndef VZ_ENGINE_PAGE_CALCULATOR_H
#define VZ_ENGINE_PAGE_CALCULATOR_H

// The PostScript calculator of type 4 functions: a program of operators,
// numbers and { } procedures, compiled once into a flat list of instructions
// and run on a stack of 100 floats for each evaluation.
//
// Every operation is defined for every input: the stack never reads below its
// bottom (an empty stack gives 0) nor grows past its top (pushes are ignored),
// integer operators saturate their operands (NaN counts as 0), division by
// zero gives 0, and procedures nest at most kMaxPsNesting deep.

#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/core/container/typed_array.h"

namespace vz {

// Operator codes, in the order of the name table; then the two compiled forms
// that are not operators.
enum PsOpCode : int32_t {
  kPsAdd, kPsSub, kPsMul, kPsDiv, kPsIdiv, kPsMod, kPsNeg, kPsAbs, kPsCeiling, kPsFloor,
  kPsRound, kPsTruncate, kPsSqrt, kPsSin, kPsCos, kPsAtan, kPsExp, kPsLn, kPsLog, kPsCvi,
  kPsCvr, kPsEq, kPsNe, kPsGt, kPsGe, kPsLt, kPsLe, kPsAnd, kPsOr, kPsXor, kPsNot,
  kPsBitshift, kPsTrue, kPsFalse, kPsIf, kPsIfelse, kPsPop, kPsExch, kPsDup, kPsCopy,
  kPsIndex, kPsRoll,
  kPsOperatorCount,
  kPsProc = 42,   // a nested procedure: its instructions follow
  kPsConst = 43,  // a number to push
};

// The operator of that name, or -1.
int32_t PsOperatorCode(ByteStringView name);

constexpr int32_t kPsStackSize = 100;
constexpr int32_t kMaxPsNesting = 64;

class PsStack {
 public:
  void Reset() { count_ = 0; }
  int32_t GetCount() const { return count_; }
  // Ignored when the stack is full.
  void Push(float value) {
    if (count_ < kPsStackSize) values_[count_++] = value;
  }
  // 0 from an empty stack.
  float Pop() { return count_ > 0 ? values_[--count_] : 0.0f; }
  // The value depth places below the top (0: the top); 0 beyond the bottom.
  float Peek(int32_t depth) const {
    return depth >= 0 && depth < count_ ? values_[count_ - 1 - depth] : 0.0f;
  }

  // Pushes the n topmost values again, in order (n limited to the stack).
  void Copy(int32_t n);
  // Rolls the count topmost values j steps: a positive j moves the top down.
  void Roll(int32_t count, int32_t j);

 private:
  float values_[kPsStackSize];
  int32_t count_ = 0;
};

// One compiled unit: an operator, a number, or the head of a procedure whose
// length instructions follow it.
struct PsInstruction {
  int32_t code;
  union {
    float value;     // kPsConst
    int32_t length;  // kPsProc
  };
};

// Runs one operator (not if, ifelse or the compiled forms) on the stack.
void PsDoOperator(PsStack& stack, int32_t code);

class PostScriptEngine {
 public:
  // Compiles a program "{ ... }" (what follows its closing brace is ignored).
  // False, with nothing compiled, when it does not start with "{", a "}" is
  // missing, procedures nest too deep or memory runs out. A token that is no
  // operator is read as a number.
  bool Compile(ByteStringView program);
  // Runs the compiled program on the stack.
  void Execute(PsStack& stack) const;

  int32_t GetInstructionCount() const { return program_.GetSize(); }
  const PsInstruction& GetInstruction(int32_t index) const { return program_[index]; }

 private:
  class Tokens;
  bool CompileProc(Tokens& tokens, int32_t depth);
  void Run(PsStack& stack, int32_t start, int32_t end) const;

  TypedArray<PsInstruction> program_;
};

}  // namespace vz

#endif
