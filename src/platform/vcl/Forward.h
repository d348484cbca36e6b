#pragma once

// The layer's classes by name, for headers that only pass pointers around.
class TObject;
class TComponent;
class TControl;
class TGraphicControl;
class TWinControl;
class TForm;
class TApplication;
class TScreen;
class TMouse;
class TTimer;
class TCanvas;
class TFont;
struct TMessage;
struct TPoint;
struct TRect;
