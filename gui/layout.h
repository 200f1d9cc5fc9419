// Box layout: makebox turns the box items into gui areas in a frame, with a
// scrollbar when the content is higher than the box; frames of boxes and of
// the help popup.
#pragma once

#include <GL/gl.h>

// Lays out the box with its left and top edge at (x, y); -1 centres, -2
// places it at the pointer.
void makebox(float x, float y);
void makeboxnoframe(float x, float y);
// The same box again at the remembered position, after emptying the area
// list, without fading its frame in (the input step's rebuild).
void relayoutbox();
void setboxtitle(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Registers a call made at the end of every layout; the entry or -1.
int addboxcallback(int a, int b, int c, void (*fn)(int, int, int));
void setboxtransp(int on);
void setpopuptransp(int on);
void setframetile(float edgew, float edgeh, float texw, float texh, float stripw, float striph,
                  int anchor);
void setframeslices(float left, float bottom, float right, float top, float unused);
// The frame pieces of a rectangle: kind 1 box, 0 popup.
void addframe(float x, float y, float w, float h, int kind, int group);
int AGS(GLuint tex, float alpha, float target, float x, float y, float w, float h, float ul, float vb,
        float ur, float vt);
float rowsheight(int first, int last);
int rowalign(int first, int last);
float maxscroll();
float fixedtopheight();
// The knob's y for the scroll offset.
float knobposition();
