/*
 * Runs a calculator program as a function. Loading compiles the decoded stream into the engine,
 * and evaluation gives every call its own stack, so the compiled program is the state that calls
 * share.
 */
#include "engine/page/postscript_function.h"

#include "engine/core/objects/pdf_object.h"
#include "engine/core/objects/stream_access.h"

namespace vz {

bool PostScriptFunction::ReadTypeKeys(const PdfObject* object, FunctionLoadContext&) {
  if (!object->IsStream() || GetRangeCount() < 1) return false;
  SetOutputCount(GetRangeCount());
  StreamAccess access;
  if (!access.LoadAllData(object)) return false;
  if (access.GetSize() > INT32_MAX) return false;
  return engine_.Compile(ByteStringView(access.GetData(), static_cast<int32_t>(access.GetSize())));
}

bool PostScriptFunction::Evaluate(const float* inputs, float* outputs) const {
  PsStack stack;
  for (int32_t i = 0; i < CountInputs(); ++i) stack.Push(inputs[i]);
  engine_.Execute(stack);
  int32_t n = CountOutputs();
  if (stack.GetCount() < n) return false;
  // The last output lies on top of the stack, so the outputs are filled from the end.
  for (int32_t j = n - 1; j >= 0; --j) outputs[j] = stack.Pop();
  return true;
}

}  // namespace vz
