#pragma once
// Mouse services over the machine's mouse driver. Without a mouse (or with the
// D letter) every operation only keeps MouseVisible, and MouseButton stays 0.
namespace hj {

struct Game;

void MouseInit(Game& g);    // reset and detect, then MouseCursor when present
void MouseCursor(Game& g);  // software text cursor, masks 7000h / 0F04h
void MouseShow(Game& g);
void MouseHide(Game& g);
void MouseStatus(Game& g);   // MouseButton, MouseRow, MouseCol (and the trace readings)
void MouseRelease(Game& g);  // MouseStatus until the buttons are up, servicing events

}  // namespace hj
