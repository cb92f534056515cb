/*
 * Registers the layout element component and hands its settings to the field visitor, under names
 * that can differ from the members', such as minWidth for minWidthValue.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/ComponentRegistry.h"

namespace eng {

void LayoutElement::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("ignoreLayout", ignoreLayout);
  v("minWidth", minWidthValue);
  v("minHeight", minHeightValue);
  v("preferredWidth", preferredWidthValue);
  v("preferredHeight", preferredHeightValue);
  v("flexibleWidth", flexibleWidthValue);
  v("flexibleHeight", flexibleHeightValue);
  v("layoutPriority", priority);
}

ENG_REGISTER_COMPONENT(LayoutElement)

}  // namespace eng
