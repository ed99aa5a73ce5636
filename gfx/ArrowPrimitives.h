#pragma once
// Unlit line arrows that mark directions, and the three-axis arrow with labels that an element
// shows when its axes are displayed.
#include "fw/String.h"
#include "fw/Types.h"

class CGLFontCache;

// String-table ids of the axis arrow's label texts and of their font.
// The users' axis names put Z up: the model's z axis is called Y and its y axis Z.
inline constexpr UINT IDS_AXIS_LABEL_X = 12253;
inline constexpr UINT IDS_AXIS_LABEL_Y = 12254;
inline constexpr UINT IDS_AXIS_LABEL_Z = 12255;
inline constexpr UINT IDS_AXIS_LABEL_FONT = 12062;
// Font of the camera's free axis labels.
extern const char* const kCameraAxisLabelFont;

// Sets the line width, switches lighting off, draws an arrow along +x ending at (length, 0, 0) and
// switches lighting on again; the line width stays as set.
void DrawArrowLine(double length, double lineWidth);
// The same set-up for an L-shaped arrow: a leg to (lengthX, 0, 0) and an arrow to (0, 0, lengthZ).
void DrawTurnArrow(double lengthX, double lengthZ, double headSize, double lineWidth);

// Where the axis labels are turned: the element's scale and rotation (degrees, x y z), which the
// labels undo, and the view's azimuth and elevation (degrees), which turn them to the viewer.
struct AxisLabelFrame {
    double scale[3] = {1.0, 1.0, 1.0};
    double rotation[3] = {0.0, 0.0, 0.0};
    double azimuth = 0.0;
    double elevation = 0.0;
};

// The x, y and z arrows (box shafts with cone heads) of length `length` and the labels "X轴" at the
// x tip, "Y轴" beyond the z tip and "Z轴" above the y tip, in the font IDS_AXIS_LABEL_FONT. The element's draw
// operation calls it with its own frame and its view's font cache.
void DrawAxisArrow(float length, float thickness, const AxisLabelFrame& frame, CGLFontCache& fonts,
                   int solid);
// The camera's variant: each arrow only when switched on, each label only when not empty, in
// kCameraAxisLabelFont; labelY stands beyond the z tip and labelZ above the y tip.
void DrawLabelledAxisArrows(float length, float thickness, const AxisLabelFrame& frame, CGLFontCache& fonts,
                            BOOL showX, const CString& labelX, BOOL showY, const CString& labelY, BOOL showZ,
                            const CString& labelZ, int solid);
