/*
 * Walks the objects of a content holder and paints them on a device. For each object that meets
 * the clip, RenderSingleObject sets the object's clip, then lets DrawThroughGroup paint it by way
 * of an offscreen bitmap, and otherwise calls DrawObject. A form makes a nested RenderStatus and
 * walks its own list the same way. Each status keeps the clip it found at construction and returns
 * to it before applying another, so the device's clip must be set before the status is made.
 */
#include "engine/render/render_status.h"

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/page/content_holder.h"
#include "engine/page/form_object.h"
#include "engine/page/image_object.h"
#include "engine/page/inline_image_group.h"
#include "engine/page/optional_content.h"
#include "engine/page/page_object.h"
#include "engine/page/path_object.h"
#include "engine/page/shading_object.h"
#include "engine/page/text_object.h"
#include "engine/render/bitmap_device.h"
#include "engine/render/image_render.h"
#include "engine/render/pattern_render.h"
#include "engine/render/render_context.h"
#include "engine/render/shading_render.h"
#include "engine/render/soft_mask.h"
#include "engine/render/text_render.h"
#include "engine/render/walk_nesting.h"

namespace vz {

namespace {

// Written as a negated test so that NaN gives 0 as well as negative values. The product is
// truncated, not rounded: 0.5 gives 127.
int AlphaByte(float alpha) {
  if (!(alpha > 0)) return 0;
  if (alpha >= 1) return 255;
  return static_cast<int>(alpha * 255);
}

bool IsTransparencyGroup(const FormObject* form) {
  return form->GetForm() && (form->GetForm()->GetGroupFlags() & kGroupTransparency);
}

}  // namespace

// Without a matrix the content is taken as device space already. parentStates supplies the colours
// for objects that set none; without it the colour state is reset.
RenderStatus::RenderStatus(RenderContext* context, RenderDevice* device, const Matrix* matrix,
                           const PageObject* stopObject, const GraphicStates* parentStates)
    : context_(context),
      device_(device),
      matrix_(matrix ? *matrix : Matrix()),
      savedClip_(device->SaveClip()),
      stopObject_(stopObject) {
  if (parentStates) {
    inheritedStates_.CopyStates(*parentStates);
  } else {
    inheritedStates_.ResetColorState();
  }
}

RenderStatus::~RenderStatus() { device_->FreeClip(savedClip_); }

// Alphas multiply down the nesting: an outer 0.5 and a form state of 0.5 leave 0.25 for the
// content. A null state adds no factor.
void RenderStatus::InheritAlpha(const RenderStatus& outer, const GeneralStateRef& state) {
  inheritedFillAlpha_ = outer.inheritedFillAlpha_;
  inheritedStrokeAlpha_ = outer.inheritedStrokeAlpha_;
  if (const GeneralState* general = state.Get()) {
    inheritedFillAlpha_ *= general->fillAlpha;
    inheritedStrokeAlpha_ *= general->strokeAlpha;
  }
}

// Brings the clip into content space once, so that object boxes can be compared as they are
// instead of being transformed one by one.
FloatRect GetContentClipBox(const RenderDevice* device, const Matrix& matrix) {
  FloatRect box = FloatRect::FromIntRect(device->GetClipBox());
  box.Transform(matrix.GetInverse());
  return box;
}

// The comparisons include equality, so a horizontal or vertical line, whose box has no height or
// width, is not culled.
bool BoxMeetsClip(const PageObject* object, const FloatRect& box) {
  return object->left <= box.right && object->right >= box.left && object->bottom <= box.top &&
         object->top >= box.bottom;
}

// Returns 0 when the stop object ended the walk, else 1. The nesting key is the content
// dictionary, so holders sharing one count as the same content; a holder without one is known by
// its address. If the nesting is not entered, nothing is drawn and the walk counts as complete.
int32_t RenderObjectList(RenderStatus* status, const ContentHolder* holder) {
  WalkNesting nesting(holder->GetContentDict() ? static_cast<const void*>(holder->GetContentDict())
                                               : static_cast<const void*>(holder));
  if (!nesting.Entered()) return 1;
  // Taken before the loop applies any object's clip; taken inside it, one object's clip could cull
  // the next object.
  const FloatRect box = GetContentClipBox(status->GetDevice(), status->GetMatrix());
  const PtrList& objects = holder->GetObjectList();
  for (Position position = objects.GetHeadPosition(); position;) {
    const PageObject* object = static_cast<const PageObject*>(objects.GetNext(position));
    status->SetCurrentObject(object);
    // The stop object itself is not drawn, though it has already been made the current object.
    if (object == status->GetStopObject()) return 0;
    if (BoxMeetsClip(object, box)) RenderSingleObject(status, object);
  }
  return 1;
}

void RenderSingleObject(RenderStatus* status, const PageObject* object) {
  // A counted reference: the clip state outlives the drawing of the object.
  const ClipPathRef clip(object->clipPath);
  // Must come first: DrawThroughGroup sizes its bitmap by the device's clip box and puts the
  // result back under this clip.
  status->UpdateClip(clip);
  if (status->DrawThroughGroup(object)) return;
  status->DrawObject(object);
}

void RenderStatus::UpdateClip(const ClipPathRef& clip) {
  if (clip.IsNull()) {
    // The device is touched only if an object's clip was applied since the saved one was last
    // restored.
    if (!currentClip_.IsNull()) {
      device_->RestoreClip(savedClip_);
      currentClip_.SetNull();
    }
    return;
  }
  // Neighbouring objects often share one clip state; the device already has it then, and nothing
  // is rebuilt.
  if (clip == currentClip_) return;
  currentClip_ = clip;
  // The new clip starts from the saved one, not from the previous object's, because each path
  // below is applied on top of what is set. savedClip_ is restored many times and freed only in
  // the destructor.
  device_->RestoreClip(savedClip_);
  const ClipPathState& state = *clip.Get();
  for (int32_t i = 0; i < state.GetPathCount(); ++i) {
    const PathRef& path = state.GetPath(i);
    if (path.IsNull() || path->GetPointCount() == 0) {
      // Clipping to no area: a rectangle outside the device.
      PathData nothing;
      if (nothing.AppendRect(-1, -1, 0, 0))
        device_->SetClipPathFill(nothing, nullptr, kFillNonZero);
      continue;
    }
    device_->SetClipPathFill(*path.Get(), &matrix_, state.GetFillMode(i));
  }
  ApplyClipTexts(state);
}

// A null entry closes a group of texts. For A, B, null, C, null the device is clipped once by the
// outlines of A and B together, then again by those of C.
void RenderStatus::ApplyClipTexts(const ClipPathState& clip) {
  if (clip.GetTextCount() == 0) return;
  // Devices that cannot clip by outlines get the text as a mask of an
  // offscreen group instead.
  if (device_->GetDeviceClass() == kDeviceDisplay &&
      !(device_->GetRenderCaps() & kRenderCapTextClip)) {
    return;
  }
  OwnedNew<PathData> outlines;
  for (int32_t i = 0; i < clip.GetTextCount(); ++i) {
    const PageObject* text = clip.GetText(i);
    if (!text) {
      // The end of a group: its outlines clip together.
      if (outlines) device_->SetClipPathFill(*outlines.Get(), nullptr, kFillNonZero);
      // The next group has to begin with an empty path, or it would clip by this group's outlines
      // too.
      outlines.Reset();
      continue;
    }
    if (!outlines) outlines.Reset(New<PathData>());
    if (outlines) RenderTextObject(this, static_cast<const TextObject*>(text), outlines.Get());
  }
  // Entries after the last group end belong to no complete group.
}

// Non-zero means the object is finished with, whether painted or left out; 0 tells the caller to
// draw it directly. An object with an unsupported blend mode is left out.
int32_t RenderStatus::DrawThroughGroup(const PageObject* object) {
  const GeneralState* general = object->generalState.Get();
  const BlendMode blend = general ? general->blendMode : kBlendNormal;
  if (blend == kBlendUnsupported) return 1;
  const PdfObject* softMask = general ? general->softMask : nullptr;
  float groupAlpha = 1;
  if (object->GetKind() == PageObjectKind::Form &&
      IsTransparencyGroup(static_cast<const FormObject*>(object))) {
    // Only a transparency group takes its alpha as a whole here. Other objects get theirs in
    // GetArgb or, for plain forms, through InheritAlpha, so applying it here too would count it
    // twice.
    groupAlpha = (general ? general->fillAlpha : 1) * inheritedFillAlpha_;
  }
  if (!softMask && groupAlpha == 1 && blend == kBlendNormal) return 0;

  IntRect box = object->GetTransformedBBox(&matrix_);
  // Limits the offscreen bitmap to the pixels that can show.
  box.Intersect(device_->GetClipBox());
  if (box.IsEmpty()) return 1;
  BitmapDevice offscreen;
  if (!offscreen.Create(static_cast<int>(box.Width()), static_cast<int>(box.Height()),
                        BitmapFormat::Argb)) {
    return 0;  // no memory for the group: drawn directly instead
  }
  Bitmap* group = offscreen.GetBitmap();
  // Starts fully transparent, so pixels the object does not touch leave the device as it was.
  group->Clear(0);
  OwnedNew<Bitmap> mask;
  if (softMask) {
    Matrix maskMatrix = general->softMaskMatrix;
    // The mask's matrix is followed by the content's, which takes the mask to device space, where
    // box is measured.
    maskMatrix.Concat(matrix_);
    mask.Reset(LoadSoftMask(context_->GetDocument(), context_->GetPageResources(), nullptr,
                            softMask, box, maskMatrix));
  }
  Matrix groupMatrix = matrix_;
  // Device position (box.left, box.top) becomes the bitmap's origin: with box.left at 200, x 230
  // is drawn in column 30.
  groupMatrix.Translate(static_cast<float>(-box.left), static_cast<float>(-box.top));
  {
    // Objects drawn through the group keep the colour and alphas they take
    // from the walk they belong to.
    RenderStatus nested(context_, &offscreen, &groupMatrix, nullptr, &inheritedStates_);
    nested.inheritedFillAlpha_ = inheritedFillAlpha_;
    nested.inheritedStrokeAlpha_ = inheritedStrokeAlpha_;
    // Calls DrawObject and not RenderSingleObject, which would find the same blend, mask or alpha
    // and open another group without end. The object's clip is not needed in the bitmap, as
    // device_ has it when the result is put back.
    nested.DrawObject(object);
  }
  // Mask and group alpha both scale the finished bitmap's alpha, so overlapping parts inside the
  // group do not show through one another. Both have to precede SetDIBits, which blends the result
  // into the device.
  if (mask) group->MultiplyAlphaByMask(mask.Get());
  if (groupAlpha != 1) group->MultiplyAlpha(AlphaByte(groupAlpha));
  device_->SetDIBits(group, box.left, box.top, blend);
  return 1;
}

void RenderStatus::DrawObject(const PageObject* object) {
  switch (object->GetKind()) {
    case PageObjectKind::Text:
      // The null outline path asks for painting; ApplyClipTexts passes a path to collect outlines
      // instead.
      RenderTextObject(this, static_cast<const TextObject*>(object), nullptr);
      break;
    case PageObjectKind::Path:
      DrawPathObject(static_cast<const PathObject*>(object));
      break;
    case PageObjectKind::Image:
      RenderImageObject(this, static_cast<const ImageObject*>(object));
      break;
    case PageObjectKind::Shading:
      RenderShadingObject(this, static_cast<const ShadingObject*>(object));
      break;
    case PageObjectKind::Form:
      DrawForm(static_cast<const FormObject*>(object));
      break;
    case PageObjectKind::InlineImageGroup:
      RenderImageGroup(this, static_cast<const InlineImageGroup*>(object));
      break;
  }
}

void RenderStatus::DrawPathObject(const PathObject* object) {
  int32_t fillMode = object->fillMode;
  bool stroke = object->stroke;
  // Patterns are painted first; the plain colours follow with whatever fillMode and stroke hold
  // after this call.
  DrawPathPatterns(this, object, fillMode, stroke);
  DrawPathColors(object, fillMode, stroke);
}

void RenderStatus::DrawPathColors(const PathObject* object, int32_t fillMode, bool stroke) {
  if ((fillMode == 0 && !stroke) || object->path.IsNull()) return;
  // A part that is not wanted gets colour 0, which paints nothing.
  const uint32_t fill = fillMode != 0 ? GetFillArgb(object) : 0;
  const uint32_t strokeArgb = stroke ? GetStrokeArgb(object) : 0;
  Matrix matrix = object->matrix;
  // Object space goes to content space first and then to the device; the order of the two matrices
  // matters.
  matrix.Concat(matrix_);
  device_->DrawPath(*object->path.Get(), &matrix, object->graphState.Get(), fill, strokeArgb,
                    fillMode);
}

void RenderStatus::DrawForm(const FormObject* object) {
  const FormContent* form = object->GetForm();
  if (!form) return;
  if (const PdfDictionary* dict = form->GetContentDict()) {
    if (const PdfObject* oc = dict->GetElementValue("OC")) {
      // Either the render option or a printer as the device is enough to judge visibility in the
      // print state.
      const bool forPrint = (context_->GetOptions().flags & kRenderPrintContent) ||
                            device_->GetDeviceClass() == kDevicePrinter;
      if (!IsContentVisible(context_->GetDocument(), oc, forPrint)) return;
    }
  }
  Matrix matrix = object->formMatrix;
  matrix.Concat(matrix_);
  // The form object is passed as the parent states, so content without a colour of its own takes
  // the form's. The nested status saves the clip now in force, which keeps the content inside the
  // form's clip.
  RenderStatus nested(context_, device_, &matrix, nullptr, object);
  // A transparency group has had its alpha applied as a whole; the content
  // of any other form is drawn in the graphics state of the Do.
  if (!IsTransparencyGroup(object)) nested.InheritAlpha(*this, object->generalState);
  device_->SaveState();
  RenderObjectList(&nested, form);
  // The nested walk leaves its last object's clip on the device. Popping it keeps the device in
  // step with this status's currentClip_, on which UpdateClip relies when it skips an unchanged
  // clip.
  device_->RestoreState();
}

// Narrows the device's clip without recording it in currentClip_, so the caller has to restore the
// clip before the next UpdateClip. Answers false without a path, or for a stroke without a graph
// state.
bool RenderStatus::ClipToPathObject(const PathObject* object, bool stroke) {
  if (object->path.IsNull()) return false;
  Matrix matrix = object->matrix;
  matrix.Concat(matrix_);
  if (stroke) {
    const GraphState* style = object->graphState.Get();
    return style && device_->SetClipPathStroke(*object->path.Get(), &matrix, *style);
  }
  return device_->SetClipPathFill(*object->path.Get(), &matrix, object->fillMode);
}

// The states for drawing a pattern's content, owned by the caller; null without memory. The one
// colour being painted with, fill or stroke, is set for both uses, so the content shows it whether
// it fills or strokes. If that colour has no colour space, the inherited colours stay.
GraphicStates* RenderStatus::MakePatternStates(const GraphicStates& states, bool stroke) const {
  GraphicStates* made = New<GraphicStates>();
  if (!made) return nullptr;
  made->CopyStates(states);
  made->colorState = inheritedStates_.colorState;
  const ColorState* own = states.colorState.Get();
  if (!own) return made;
  const ColorValue& color = stroke ? own->strokeColor : own->fillColor;
  if (!color.GetColorSpace()) return made;
  const int32_t packed = stroke ? own->strokeRGB : own->fillRGB;
  if (ColorState* colors = made->colorState.GetModify()) {
    colors->fillColor.Copy(color);
    colors->strokeColor.Copy(color);
    colors->fillRGB = packed;
    colors->strokeRGB = packed;
  }
  return made;
}

uint32_t RenderStatus::GetFillArgb(const PageObject* object) const {
  return GetArgb(object, false);
}

uint32_t RenderStatus::GetStrokeArgb(const PageObject* object) const {
  return GetArgb(object, true);
}

// The object's own colour wins if the requested side has a colour space; otherwise the inherited
// one is used. With no colour state or no packed colour the answer is 0, which paints nothing.
// Example: black with a fill alpha of 0.5 inside an inherited 0.5 has alpha 0.25, byte 63, and
// gives 0x3F000000 when no colour scheme is set.
uint32_t RenderStatus::GetArgb(const PageObject* object, bool stroke) const {
  const ColorState* colors = object->colorState.Get();
  const auto isSet = [stroke](const ColorState* state) {
    return state && (stroke ? state->strokeColor : state->fillColor).GetColorSpace() != nullptr;
  };
  // Content of forms, glyphs and uncoloured patterns takes the colour of
  // what draws it.
  if (!isSet(colors)) colors = inheritedStates_.colorState.Get();
  if (!colors) return 0;
  const int32_t packed = stroke ? colors->strokeRGB : colors->fillRGB;
  if (packed == kNoPackedColor) return 0;
  float alpha = stroke ? inheritedStrokeAlpha_ : inheritedFillAlpha_;
  if (const GeneralState* general = object->generalState.Get())
    alpha *= stroke ? general->strokeAlpha : general->fillAlpha;
  // The scheme comes last, on the finished colour, so that it can keep the combined alpha.
  return ApplyColorScheme(&context_->GetOptions(),
                          ArgbEncode(AlphaByte(alpha), static_cast<uint32_t>(packed)));
}

}  // namespace vz
