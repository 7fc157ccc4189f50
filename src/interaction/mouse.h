#pragma once
// Mouse services over the machine's mouse driver. Without a mouse (or with the
// D letter) every operation only keeps MouseVisible, and MouseButton stays 0.
namespace hj {

struct Game;
struct MouseState;
class MouseDriver;

void MouseInit(Game& g);  // reset and detect, then MouseCursor when present
// Software text cursor, masks 7000h / 0F04h.
void MouseCursor(MouseDriver& driver, const MouseState& mouse);
void MouseShow(MouseDriver& driver, MouseState& mouse);
void MouseHide(MouseDriver& driver, MouseState& mouse);
void MouseStatus(Game& g);   // MouseButton, MouseRow, MouseCol (and the trace readings)
void MouseRelease(Game& g);  // MouseStatus until the buttons are up, servicing events

}  // namespace hj
