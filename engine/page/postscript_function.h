#ifndef VZ_ENGINE_PAGE_POSTSCRIPT_FUNCTION_H
#define VZ_ENGINE_PAGE_POSTSCRIPT_FUNCTION_H

// Type 4: a calculator program, compiled once when the function loads.

#include "engine/page/calculator.h"
#include "engine/page/pdf_function.h"

namespace vz {

class PostScriptFunction : public PdfFunction {
 public:
  PostScriptFunction() : PdfFunction(kPostScript) {}

 protected:
  // Needs a stream holding a program that compiles, and a Range.
  bool ReadTypeKeys(const PdfObject* object, FunctionLoadContext& context) override;
  // The inputs pushed, the program run, the top n values popped into the
  // outputs; false when fewer than n values are left.
  bool Evaluate(const float* inputs, float* outputs) const override;

 private:
  PostScriptEngine engine_;
};

}  // namespace vz

#endif
