#pragma once
#include "platform/backend/Backend.h"

#include <deque>

namespace lumivox::backend {

// A virtual screen for tests: its size is set by the test, its input comes
// from a queue the test fills, and waiting only moves the clock on. It shows
// no window; pictures of forms are made on demand by the renderer.
class HeadlessBackend : public Backend {
public:
  HeadlessBackend(int width, int height) : m_width(width), m_height(height) {}

  int screenWidth() const override { return m_width; }
  int screenHeight() const override { return m_height; }
  void setScreenSize(int width, int height);

  bool nextInput(InputEvent& event) override;
  void waitForInput(Clock& clock, int timeoutMs) override;
  void push(const InputEvent& event) { m_input.push_back(event); }
  bool inputPending() const { return !m_input.empty(); }

  void warpPointer(int x, int y) override;
  void setPointerVisible(bool visible) override { m_pointerVisible = visible; }
  void setPointerShape(int cursor) override { m_pointerShape = cursor; }
  bool pointerVisible() const { return m_pointerVisible; }
  int pointerShape() const { return m_pointerShape; }
  int warps() const { return m_warps; }

private:
  int m_width;
  int m_height;
  std::deque<InputEvent> m_input;
  bool m_pointerVisible = true;
  int m_pointerShape = 0;
  int m_warps = 0;
};

} // namespace lumivox::backend
