#pragma once
// Base of the visible interface elements: a colour and whether hit tests see the element.

#include "platform/Component.h"
#include "platform/Math.h"

class Graphic : public Component {
 public:
  Color GetColor() const { return color; }
  void SetColor(Color value) { color = value; }
  // Hit tests (taps, the event system's ray cast) consider this element.
  bool raycastTarget = true;

 protected:
  Graphic() = default;
  Graphic(const Graphic&) = default;

 private:
  Color color = Color::White();
};
