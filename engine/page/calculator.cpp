/*
 * Compiles calculator programs into a flat instruction list and interprets it over a stack of
 * floats. Compile feeds tokens to CompileProc, which stores a nested procedure as a head carrying
 * the length of its body. Run steps over such bodies, enters them only from if or ifelse, and
 * leaves the other operators to PsDoOperator. Execute neither changes the program nor resets the
 * stack, so the caller puts the inputs there first and finds the results there afterwards.
 */
#include "engine/page/calculator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/geometry/number_text.h"
#include "engine/core/geometry/numbers.h"

namespace vz {

namespace {

// A name's position is its operator code, so this order must match PsOpCode entry for entry.
const char* const kOperatorNames[kPsOperatorCount] = {
    "add",  "sub",   "mul",      "div",  "idiv",   "mod",   "neg",   "abs",   "ceiling",
    "floor", "round", "truncate", "sqrt", "sin",    "cos",   "atan",  "exp",   "ln",
    "log",  "cvi",   "cvr",      "eq",   "ne",     "gt",    "ge",    "lt",    "le",
    "and",  "or",    "xor",      "not",  "bitshift", "true", "false", "if",  "ifelse",
    "pop",  "exch",  "dup",      "copy", "index",  "roll",
};

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;

int32_t ToInt(float value) { return SaturateToInt32(value); }

float FromBool(bool value) { return value ? 1.0f : 0.0f; }

// A positive shift goes left, and bits past the 32nd are lost: 1 shifted by 31 gives -2147483648.
// Zero or a negative shift goes right and keeps the sign: -8 shifted by -1 gives -4.
float Shift(int32_t value, int32_t shift) {
  if (shift > 0) {
    if (shift >= 32) return 0.0f;
    // Shifting as unsigned keeps negative values and overflow well defined.
    return static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(value) << shift));
  }
  // Widened before negation, since -INT32_MIN does not fit in 32 bits. From 32 places on only the
  // sign is left.
  int64_t right = -static_cast<int64_t>(shift);
  if (right >= 32) return value < 0 ? -1.0f : 0.0f;
  return static_cast<float>(value >> right);
}

float Round(float value) {
  // Larger magnitudes are whole numbers already.
  if (!(std::fabs(value) < 2147483648.0f)) return value;
  return static_cast<float>(RoundNearest(value));
}

bool IsSpace(uint8_t c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

}  // namespace

int32_t PsOperatorCode(ByteStringView name) {
  for (int32_t code = 0; code < kPsOperatorCount; ++code) {
    if (name == ByteStringView(kOperatorNames[code])) return code;
  }
  return -1;
}

// The source position is fixed before the first push, and pushes land above it, so the values read
// stay intact. With 1 2 on the stack, a copy of 2 gives 1 2 1 2.
void PsStack::Copy(int32_t n) {
  if (n <= 0) return;
  n = std::min(n, count_);
  int32_t first = count_ - n;
  for (int32_t i = 0; i < n; ++i) Push(values_[first + i]);
}

// Reduces j to 0 up to count - 1 steps, then rotates the top of the stack in place. For 1 2 3 and
// a count of 3, j = 1 gives 3 1 2, and j = -1 becomes 2 steps and gives 2 3 1.
void PsStack::Roll(int32_t count, int32_t j) {
  count = std::min(count, count_);
  // Besides having nothing to move, a count of 0 or -1 must not reach the remainder below.
  if (count <= 1) return;
  int32_t steps = j % count;
  if (steps < 0) steps += count;
  if (steps == 0) return;
  float* first = values_ + count_ - count;
  float* last = values_ + count_;
  std::rotate(first, last - steps, last);
}

void PsDoOperator(PsStack& stack, int32_t code) {
  float b;
  float a;
  switch (code) {
    // The right operand is on top and comes off first, so 5 3 sub gives 2. The pops are separate
    // statements because C++ leaves the order of evaluation within a + b open.
    case kPsAdd: b = stack.Pop(); a = stack.Pop(); stack.Push(a + b); break;
    case kPsSub: b = stack.Pop(); a = stack.Pop(); stack.Push(a - b); break;
    case kPsMul: b = stack.Pop(); a = stack.Pop(); stack.Push(a * b); break;
    case kPsDiv: b = stack.Pop(); a = stack.Pop(); stack.Push(a / b); break;
    case kPsIdiv:
    case kPsMod: {
      // In 64 bits, so that INT32_MIN / -1 has its true value.
      int64_t divisor = ToInt(stack.Pop());
      int64_t dividend = ToInt(stack.Pop());
      int64_t result = 0;
      // Both truncate toward zero and the remainder takes the dividend's sign: for -7 and 2, idiv
      // gives -3 and mod gives -1.
      if (divisor != 0) result = code == kPsIdiv ? dividend / divisor : dividend % divisor;
      stack.Push(static_cast<float>(result));
      break;
    }
    case kPsNeg: stack.Push(-stack.Pop()); break;
    case kPsAbs: stack.Push(std::fabs(stack.Pop())); break;
    case kPsCeiling: stack.Push(static_cast<float>(std::ceil(static_cast<double>(stack.Pop())))); break;
    case kPsFloor: stack.Push(static_cast<float>(std::floor(static_cast<double>(stack.Pop())))); break;
    case kPsRound: stack.Push(Round(stack.Pop())); break;
    case kPsTruncate: stack.Push(std::trunc(stack.Pop())); break;
    case kPsSqrt: stack.Push(static_cast<float>(std::sqrt(static_cast<double>(stack.Pop())))); break;
    case kPsSin:
      stack.Push(static_cast<float>(std::sin(stack.Pop() * kRadiansPerDegree)));
      break;
    case kPsCos:
      stack.Push(static_cast<float>(std::cos(stack.Pop() * kRadiansPerDegree)));
      break;
    case kPsAtan: {
      double den = stack.Pop();
      double num = stack.Pop();
      double degrees = std::atan2(num, den) * kDegreesPerRadian;
      // atan2 gives -180 to 180 degrees; negative angles are moved up a full turn. For -1 over 0,
      // -90 becomes 270.
      if (degrees < 0) degrees += 360;
      stack.Push(static_cast<float>(degrees));
      break;
    }
    case kPsExp:
      b = stack.Pop();
      a = stack.Pop();
      stack.Push(static_cast<float>(std::pow(static_cast<double>(a), static_cast<double>(b))));
      break;
    case kPsLn: stack.Push(static_cast<float>(std::log(static_cast<double>(stack.Pop())))); break;
    case kPsLog: stack.Push(static_cast<float>(std::log10(static_cast<double>(stack.Pop())))); break;
    case kPsCvi: stack.Push(static_cast<float>(ToInt(stack.Pop()))); break;
    // The stack holds nothing but floats, so there is nothing to convert.
    case kPsCvr: break;
    case kPsEq: b = stack.Pop(); a = stack.Pop(); stack.Push(FromBool(a == b)); break;
    case kPsNe: b = stack.Pop(); a = stack.Pop(); stack.Push(FromBool(a != b)); break;
    case kPsGt: b = stack.Pop(); a = stack.Pop(); stack.Push(FromBool(a > b)); break;
    case kPsGe: b = stack.Pop(); a = stack.Pop(); stack.Push(FromBool(a >= b)); break;
    case kPsLt: b = stack.Pop(); a = stack.Pop(); stack.Push(FromBool(a < b)); break;
    case kPsLe: b = stack.Pop(); a = stack.Pop(); stack.Push(FromBool(a <= b)); break;
    case kPsAnd:
    case kPsOr:
    case kPsXor: {
      int32_t y = ToInt(stack.Pop());
      int32_t x = ToInt(stack.Pop());
      int32_t r = code == kPsAnd ? (x & y) : code == kPsOr ? (x | y) : (x ^ y);
      stack.Push(static_cast<float>(r));
      break;
    }
    case kPsNot: stack.Push(FromBool(ToInt(stack.Pop()) == 0)); break;
    case kPsBitshift: {
      int32_t shift = ToInt(stack.Pop());
      int32_t value = ToInt(stack.Pop());
      stack.Push(Shift(value, shift));
      break;
    }
    case kPsTrue: stack.Push(1.0f); break;
    case kPsFalse: stack.Push(0.0f); break;
    case kPsPop: stack.Pop(); break;
    case kPsExch:
      b = stack.Pop();
      a = stack.Pop();
      stack.Push(b);
      stack.Push(a);
      break;
    case kPsDup:
      a = stack.Pop();
      stack.Push(a);
      stack.Push(a);
      break;
    case kPsCopy: stack.Copy(ToInt(stack.Pop())); break;
    // The index itself is popped before Peek counts, so 0 index repeats the value that lay below
    // it.
    case kPsIndex: stack.Push(stack.Peek(ToInt(stack.Pop()))); break;
    case kPsRoll: {
      int32_t j = ToInt(stack.Pop());
      int32_t count = ToInt(stack.Pop());
      stack.Roll(count, j);
      break;
    }
    default: break;
  }
}

// Splits a program into tokens: "{" and "}" alone, else a run up to the next
// white space or brace. The end of the data gives an empty token.
class PostScriptEngine::Tokens {
 public:
  explicit Tokens(ByteStringView text) : text_(text) {}

  // Braces need no white space around them: {2 mul} splits into four tokens. Each token is a view
  // into the program text, not a copy.
  ByteStringView Next() {
    const uint8_t* data = reinterpret_cast<const uint8_t*>(text_.data());
    int32_t length = text_.GetLength();
    while (at_ < length && IsSpace(data[at_])) ++at_;
    int32_t start = at_;
    if (at_ < length && (data[at_] == '{' || data[at_] == '}')) {
      ++at_;
    } else {
      while (at_ < length && !IsSpace(data[at_]) && data[at_] != '{' && data[at_] != '}') ++at_;
    }
    return ByteStringView(text_.data() + start, at_ - start);
  }

 private:
  ByteStringView text_;
  int32_t at_ = 0;
};

bool PostScriptEngine::Compile(ByteStringView program) {
  program_.RemoveAll();
  Tokens tokens(program);
  // The outer brace is consumed here and gets no head of its own, so the list starts with the
  // first instruction of the body.
  if (tokens.Next() != ByteStringView("{") || !CompileProc(tokens, 1)) {
    program_.RemoveAll();
    return false;
  }
  return true;
}

// Compiles up to the matching closing brace. Running out of tokens first is a failure, and Compile
// then discards what was added.
bool PostScriptEngine::CompileProc(Tokens& tokens, int32_t depth) {
  for (;;) {
    ByteStringView token = tokens.Next();
    if (token.IsEmpty()) return false;
    if (token == ByteStringView("}")) return true;
    PsInstruction instruction;
    if (token == ByteStringView("{")) {
      // The outermost procedure is depth 1, so 64 levels pass and a 65th fails. This also bounds
      // the recursion of Run.
      if (depth >= kMaxPsNesting) return false;
      instruction.code = kPsProc;
      instruction.length = 0;
      int32_t head = program_.Add(instruction);
      if (head < 0 || !CompileProc(tokens, depth + 1)) return false;
      // The length is known only once the body is compiled. The head is found again by index,
      // since adding instructions may move the array. With the head at 1 and 3 instructions in
      // all, the length is 3 - 1 - 1 = 1.
      program_[head].length = program_.GetSize() - head - 1;
      continue;
    }
    int32_t code = PsOperatorCode(token);
    if (code >= 0) {
      instruction.code = code;
      instruction.value = 0;
    } else {
      instruction.code = kPsConst;
      instruction.value = ParseFloat(token);
    }
    if (program_.Add(instruction) < 0) return false;
  }
}

void PostScriptEngine::Execute(PsStack& stack) const { Run(stack, 0, program_.GetSize()); }

// A procedure is data until the if or ifelse right after it runs it; an if or
// ifelse without its procedures right before it ends this procedure.
void PostScriptEngine::Run(PsStack& stack, int32_t start, int32_t end) const {
  int32_t lastStart = -1;  // the procedure seen last: its head and its end
  int32_t lastEnd = -1;
  int32_t previousStart = -1;  // and the one before it
  int32_t previousEnd = -1;
  for (int32_t i = start; i < end;) {
    const PsInstruction& instruction = program_[i];
    switch (instruction.code) {
      case kPsProc:
        previousStart = lastStart;
        previousEnd = lastEnd;
        lastStart = i;
        // Jumps past the body to the instruction after it, remembering where it lies in case an if
        // or ifelse follows.
        lastEnd = i + 1 + instruction.length;
        i = lastEnd;
        continue;
      case kPsConst:
        stack.Push(instruction.value);
        break;
      case kPsIf: {
        // lastEnd equals i only when the procedure ends right before this instruction; the initial
        // -1 never matches.
        if (lastEnd != i) return;
        if (ToInt(stack.Pop()) != 0) Run(stack, lastStart + 1, lastEnd);
        break;
      }
      case kPsIfelse: {
        // The two procedures must also touch each other. In { 1 { 2 } { 3 } ifelse } the heads are
        // at 1 and 3 and ifelse at 5: the first ends at 3, where the second starts, and that one
        // ends at 5. The 1 selects the first, which pushes 2.
        if (lastEnd != i || previousEnd != lastStart) return;
        if (ToInt(stack.Pop()) != 0) {
          Run(stack, previousStart + 1, previousEnd);
        } else {
          Run(stack, lastStart + 1, lastEnd);
        }
        break;
      }
      default:
        PsDoOperator(stack, instruction.code);
        break;
    }
    ++i;
  }
}

}  // namespace vz
