#pragma once
// The two sides of automatic layout. An element reports its sizes (minimum, preferred, flexible);
// a controller sets sizes and positions. A rebuild first asks every element bottom-up for its
// horizontal sizes, then lets controllers set widths top-down, and then does the same vertically,
// so heights may depend on widths (wrapped text).
namespace eng {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  // A negative value means "no opinion".
  virtual float minWidth() const { return -1; }
  virtual float preferredWidth() const { return -1; }
  virtual float flexibleWidth() const { return -1; }
  virtual float minHeight() const { return -1; }
  virtual float preferredHeight() const { return -1; }
  virtual float flexibleHeight() const { return -1; }
  // Among several elements on one object the highest priority decides.
  virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// A controller that sets its children (a layout group).
class ILayoutGroup : public ILayoutController {};
// A controller that sets its own rect (a content size fitter); runs before the groups on its object.
class ILayoutSelfController : public ILayoutController {};

}  // namespace eng
