// Draws every picture of the sample game: interface parts, cursors, logos,
// the two scenes with their objects (the hall's objects packed into an atlas
// with its ".tai" list), the tool and collection icons, and the particle
// description. Palette: night blues and violets with warm gold and candle light.
//
// Usage: MakePictures <data folder> <font folder>
#include "Canvas.h"
#include "Lettering.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>

using namespace art;
namespace fs = std::filesystem;

namespace {

// Palette
const Rgba kNight = Hex(0x10142a), kIndigo = Hex(0x262c57), kViolet = Hex(0x4a3a78), kDusk = Hex(0x6b4f8f);
const Rgba kGold = Hex(0xe8c170), kAmber = Hex(0xf2a65a), kCream = Hex(0xf3e9d2), kTeal = Hex(0x3f8f8a);
const Rgba kWood = Hex(0x6b4226), kDarkWood = Hex(0x3e2516), kRed = Hex(0xb8403a), kGreen = Hex(0x5f8f3e);
const Rgba kSteel = Hex(0x9aa3b5), kInk = Hex(0x0b0d1a);

// gData is the root that every Save and every read of a saved picture is joined to. gOk is cleared
// by any failed write or read and becomes the exit status.
std::string gData, gFonts;
bool gOk = true;

// Creates any missing folders on the way. A failed write is reported and recorded in gOk, and
// drawing goes on with the next picture.
void Save(const Canvas& c, const std::string& rel, int levels = 0) {
  const fs::path path = fs::path(gData) / rel;
  fs::create_directories(path.parent_path());
  if (!c.SavePng(path.string(), levels)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    gOk = false;
  }
}

// Wood-like grain: streaks along x, so large areas stay cheap to store.
Paint Noisy(Paint base, float amount, unsigned seed) {
  // The hash works on cells 53 points wide and 2 high, so each streak holds one shade along x. n
  // lies in -0.5..0.5, so with amount 0.15 the shade factor ranges from 0.925 to 1.075. The same
  // seed always gives the same grain.
  return [base, amount, seed](float x, float y) {
    unsigned h = unsigned(int(x / 53) * 73856093) ^ unsigned(int(y / 2) * 19349663) ^ seed;
    h = (h ^ (h >> 13)) * 1274126177u;
    const float n = ((h >> 8) & 255) / 255.0f - 0.5f;
    Rgba c = base(x, y);
    return Shade(c, 1 + n * amount);
  };
}

// ---------------------------------------------------------------- interface

void Button(const std::string& name, int w, int h, int state) {
  Canvas c(w, h);
  const float m = 4;
  const Rgba top = state == 1 ? Hex(0x5a4c96) : state == 2 ? Hex(0x2a2450) : Hex(0x3f3674);
  const Rgba bottom = state == 1 ? Hex(0x2f2b62) : state == 2 ? Hex(0x1a1734) : Hex(0x221f46);
  if (state == 1) c.Glow(w / 2.0f, h / 2.0f, w * 0.55f, Hex(0xf2c46a, 0.35f));
  c.Fill(RoundBox(m, m, w - m, h - m, h * 0.3f), Solid(state == 1 ? Hex(0xffe3a0) : kGold));
  c.Fill(RoundBox(m + 3, m + 3, w - m - 3, h - m - 3, h * 0.3f - 3), Vertical(top, bottom, m, h - m));
  // The highlight is dimmed to 4% when pressed, against 10% otherwise.
  c.Fill(RoundBox(m + 6, m + 5, w - m - 6, h * 0.45f, h * 0.2f), Solid({1, 1, 1, state == 2 ? 0.04f : 0.10f}));
  Save(c, "data/texture/ui/" + name + (state == 0 ? "_up" : state == 1 ? "_over" : "_down") + ".png");
}

void RoundButton(const std::string& name, int size, int state) {
  Canvas c(size, size);
  const float r = size / 2.0f;
  // Only the _over picture gets the warm halo; it fills the whole square, as its radius equals
  // half the size.
  if (state == 1) c.Glow(r, r, r, Hex(0xf2c46a, 0.5f));
  c.Fill(Circle(r, r, r - 6), Solid(state == 1 ? Hex(0xffe3a0) : kGold));
  c.Fill(Circle(r, r, r - 10), Ball(state == 2 ? Hex(0x2d2458) : state == 1 ? Hex(0x7a5cc0) : kViolet, r, r, r - 10));
  // A crescent moon: the hint's sign.
  c.Fill(Minus(Circle(r, r, r * 0.42f), Circle(r + r * 0.2f, r - r * 0.12f, r * 0.36f)), Solid(kCream));
  // A white glint up and left of centre, matching where Ball puts its highlight.
  c.Glow(r - r * 0.3f, r - r * 0.35f, r * 0.3f, {1, 1, 1, 0.35f});
  Save(c, "data/texture/ui/" + name + (state == 0 ? "_up" : state == 1 ? "_over" : "_down") + ".png");
}

// A round button with an arrow that scrolls a list up or down.
void ScrollButton(const std::string& name, bool up, int state) {
  const int size = 44;
  const float r = size / 2.0f;
  Canvas c(size, size);
  if (state == 1) c.Glow(r, r, r, Hex(0xf2c46a, 0.45f));
  c.Fill(Circle(r, r, r - 3), Solid(state == 1 ? Hex(0xffe3a0) : kGold));
  c.Fill(Circle(r, r, r - 6), Ball(state == 2 ? Hex(0x2d2458) : state == 1 ? Hex(0x5a4c96) : Hex(0x3f3674), r, r, r - 6));
  // The tip lies 8 points above the centre for up and 8 below for down, with the base 6 points on
  // the other side.
  const float tip = up ? r - 8 : r + 8, base = up ? r + 6 : r - 6;
  c.Fill(Polygon({r, tip, r + 9, base, r - 9, base}), Solid(kCream));
  Save(c, "data/texture/ui/" + name + (state == 0 ? "_up" : state == 1 ? "_over" : "_down") + ".png");
}

void Interface() {
  // Each control is drawn once per state, giving three files for each name.
  for (int s = 0; s < 3; ++s) {
    Button("button", 300, 64, s);
    Button("small", 180, 50, s);
    RoundButton("hint", 104, s);
    ScrollButton("scroll_up", true, s);
    ScrollButton("scroll_down", false, s);
  }
  {  // bottom panel of a level: 1024 x 128
    Canvas c(1024, 128);
    c.Fill(Box(0, 8, 1024, 128), Vertical(Hex(0x2b2350), Hex(0x141028), 8, 128));
    // A thin gold gradient strip across the top edge of the panel, over the dark body that starts
    // at y = 8.
    c.Fill(Box(0, 4, 1024, 9), Vertical(Hex(0xffe3a0), Hex(0x9a7433), 4, 9));
    c.Fill(RoundBox(200, 20, 760, 118, 12), Solid({0, 0, 0, 0.28f}));
    // Subtracting a round box that is 2 points smaller on each side leaves a thin gold frame
    // around the darkened middle.
    c.Fill(Minus(RoundBox(199, 19, 761, 119, 13), RoundBox(201, 21, 759, 117, 11)), Solid(Hex(0xe8c170, 0.45f)));
    // Large smooth gradients are saved with 64 steps per channel to keep the PNG small.
    Save(c, "data/texture/ui/panel.png", 64);
  }
  {  // dialog frame: 640 x 500
    Canvas c(640, 500);
    c.Fill(RoundBox(0, 0, 640, 500, 26), Solid(Hex(0x9a7433)));
    c.Fill(RoundBox(3, 3, 637, 497, 23), Solid(kGold));
    // The inner face is 96% opaque, so a little of whatever lies behind the dialog shows through.
    c.Fill(RoundBox(8, 8, 632, 492, 20), Vertical(Hex(0x2c285a, 0.96f), Hex(0x151331, 0.96f), 8, 492));
    c.Fill(Minus(RoundBox(18, 18, 622, 482, 14), RoundBox(20, 20, 620, 480, 12)), Solid(Hex(0xe8c170, 0.35f)));
    Save(c, "data/texture/ui/dialog.png", 64);
  }
  {  // the players' list
    Canvas c(400, 190);
    c.Fill(RoundBox(0, 0, 400, 190, 14), Solid(Hex(0xe8c170, 0.5f)));
    c.Fill(RoundBox(2, 2, 398, 188, 12), Vertical(Hex(0x0c0b1e, 0.85f), Hex(0x1d1a3c, 0.85f), 2, 188));
    Save(c, "data/texture/ui/list.png");
  }
  {  // list selection bar and text field
    Canvas sel(380, 36);
    sel.Fill(RoundBox(0, 0, 380, 36, 10), Vertical(Hex(0xe8c170, 0.55f), Hex(0xb8873a, 0.45f), 0, 36));
    Save(sel, "data/texture/ui/select.png");
    Canvas field(380, 46);
    field.Fill(RoundBox(0, 0, 380, 46, 10), Solid(kGold));
    field.Fill(RoundBox(2, 2, 378, 44, 8), Vertical(Hex(0x0c0b1e), Hex(0x1d1a3c), 2, 44));
    Save(field, "data/texture/ui/field.png");
  }
  {  // check box; a disabled one is flat and grey, as dim as the greyed text beside it
    // Four files: on and off, each in an enabled and a disabled version.
    for (int disabled = 0; disabled < 2; ++disabled)
      for (int on = 0; on < 2; ++on) {
        const Rgba grey = Hex(0x55566e);
        Canvas c(40, 40);
        c.Fill(RoundBox(2, 2, 38, 38, 7), Solid(disabled ? grey : kGold));
        c.Fill(RoundBox(5, 5, 35, 35, 5),
               disabled ? Solid(Hex(0x12112a)) : Vertical(Hex(0x0c0b1e), Hex(0x2a2450), 5, 35));
        if (on) {
          const Rgba tick = disabled ? grey : Hex(0xffe3a0);
          // The tick is two 6-point-wide strokes that meet at (18, 29).
          c.Fill(Segment(11, 21, 18, 29, 6), Solid(tick));
          c.Fill(Segment(18, 29, 31, 11, 6), Solid(tick));
        }
        Save(c, std::string("data/texture/ui/check_") + (on ? "on" : "off") + (disabled ? "_disabled" : "") + ".png");
      }
  }
  {  // slider
    Canvas bg(300, 20), fill(300, 20), knob(28, 36);
    bg.Fill(RoundBox(0, 2, 300, 18, 8), Solid(Hex(0x9a7433)));
    bg.Fill(RoundBox(2, 4, 298, 16, 6), Solid(Hex(0x0c0b1e)));
    // The fill uses the same rectangle as the background's inner track, so the two line up when
    // drawn at the same place.
    fill.Fill(RoundBox(2, 4, 298, 16, 6), Vertical(Hex(0xffe3a0), Hex(0xc8903c), 4, 16));
    knob.Fill(RoundBox(2, 2, 26, 34, 8), Solid(kInk));
    // Ball is centred on the knob, so its highlight falls in the upper left of the knob.
    knob.Fill(RoundBox(4, 4, 24, 32, 6), Ball(kGold, 14, 18, 14));
    Save(bg, "data/texture/ui/slider_bg.png");
    Save(fill, "data/texture/ui/slider_fill.png");
    Save(knob, "data/texture/ui/slider_knob.png");
  }
  {  // inventory and collection slot
    Canvas c(88, 88);
    c.Fill(RoundBox(2, 2, 86, 86, 14), Solid(Hex(0xe8c170, 0.8f)));
    c.Fill(RoundBox(5, 5, 83, 83, 11), Vertical(Hex(0x0c0b1e, 0.9f), Hex(0x2a2450, 0.9f), 5, 83));
    Save(c, "data/texture/ui/slot.png");
    Canvas h(88, 88);
    h.Glow(44, 44, 44, Hex(0xffe3a0, 0.8f));
    Save(h, "data/texture/ui/slot_glow.png");
  }
  {  // hint glow for the hint composition, and the particle sprite
    Canvas c(128, 128);
    c.Glow(64, 64, 64, Hex(0xffe3a0, 0.55f));
    // A bright ring between radii 46 and 52 over the soft glow.
    c.Fill(Ring(64, 64, 46, 52), Solid(Hex(0xffe3a0, 0.9f)));
    Save(c, "data/texture/ui/hintglow.png");
    Canvas s(32, 32);
    s.Glow(16, 16, 16, {1, 1, 1, 0.9f});
    // Eight vertices alternating between the four tips at the edges and inner corners close to the
    // centre, which makes a four-pointed star.
    s.Fill(Polygon({16, 0, 18, 14, 32, 16, 18, 18, 16, 32, 14, 18, 0, 16, 14, 14}), Solid({1, 1, 1, 1}));
    Save(s, "data/texture/ui/sparkle.png");
  }
  {  // a dark veil behind messages
    // Every pixel is the clear colour; the picture is only a uniform tint.
    Canvas c(16, 16, {0.02f, 0.02f, 0.06f, 0.7f});
    Save(c, "data/texture/ui/veil.png");
  }
  {  // the veil behind the credits: 640 x 700, centred on the screen's x 512.
    // A soft column: whole 110 points either side of the middle, clear 190
    // points out, so that it darkens the sky behind the lines and lies on
    // nothing a player looks at (the manor's windows end at x 330, the moon
    // begins at x 728); its top and bottom fade over 48 points.
    const float w = 640, h = 700, edge = 48, whole = 110, clear = 190;
    Canvas c{int(w), int(h)};
    // Smoothstep: clamps k to 0..1 and eases both ends, so 0.5 maps to 0.5.
    auto smooth = [](float k) {
      k = std::clamp(k, 0.0f, 1.0f);
      return k * k * (3 - 2 * k);
    };
    c.Fill(Box(0, 0, w, h), [=](float x, float y) {
      // At 110 points or less from the middle, k reaches 1 and the veil is whole. At 190 points it
      // is 0, and at 150 points it is smooth(0.5) = 0.5.
      const float across = smooth((clear - std::abs(x - w / 2)) / (clear - whole));
      // Distance to the nearer of the top and bottom edges over 48 points. For example, 24 points
      // in gives half strength.
      const float down = smooth(std::min(y, h - y) / edge);
      return Rgba{0.02f, 0.02f, 0.06f, 0.72f * across * down};
    });
    Save(c, "data/texture/ui/credits_veil.png", 64);
  }
}

// The credits scroll inside a clipped rectangle (Credits.lua: x 212 to 812,
// y 36 to 676) over the night sky and its veil, both still. Above the
// credits lie two strips of that same sky and veil, opaque at the
// rectangle's top and bottom edges and clear 64 points inside, so that the
// lines fade out at the top and in at the bottom rather than being cut. The
// strips are made from the two pictures as saved, blended as the game draws
// them, so that their opaque rows match the screen behind them.
void CreditsFades() {
  // The clipped rectangle of the credits in screen points and the height of each fade strip.
  const int left = 212, top = 36, width = 600, height = 640, fade = 64;
  // 192 = 512 - 640 / 2 and 6 = 356 - 700 / 2.
  const int veilLeft = 192, veilTop = 6;  // credits_veil.png centred at (512, 356)
  // Forces four channels whatever the file holds. On failure it returns null, reports the path and
  // clears gOk.
  auto load = [](const std::string& rel, int& w, int& h) {
    const std::string path = (fs::path(gData) / rel).string();
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
      std::fprintf(stderr, "cannot read %s\n", path.c_str());
      gOk = false;
    }
    return pixels;
  };
  int skyW = 0, skyH = 0, veilW = 0, veilH = 0;
  // Both pictures are read back from the data folder, so MenuBackground and Interface must have
  // saved them before this runs.
  stbi_uc* sky = load("data/texture/menu/background.png", skyW, skyH);
  stbi_uc* veil = load("data/texture/ui/credits_veil.png", veilW, veilH);
  // If either picture is missing, neither strip is written, and gOk has already been cleared.
  if (sky && veil) {
    // The screen behind the credits at (x, y): the sky with the veil over it.
    auto behind = [&](int x, int y) {
      // Takes the sky as opaque and indexes it by screen position. The sky must cover the credits
      // rectangle, up to x 811 and y 675.
      const stbi_uc* s = &sky[(size_t(y) * skyW + x) * 4];
      Rgba c{s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f, 1};
      const int vx = x - veilLeft, vy = y - veilTop;
      if (vx >= 0 && vy >= 0 && vx < veilW && vy < veilH) {
        const stbi_uc* v = &veil[(size_t(vy) * veilW + vx) * 4];
        // Mixing by the veil's alpha is the same as blending the veil over the opaque sky.
        c = Mix(c, {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, 1}, v[3] / 255.0f);
      }
      return c;
    };
    for (const bool atTop : {true, false}) {
      Canvas strip(width, fade);
      // The top strip covers the rectangle's first 64 rows and the bottom strip its last 64 rows.
      const int y0 = atTop ? top : top + height - fade;
      for (int y = 0; y < fade; ++y) {
        // Distance into the rectangle from its edge, 0 at the edge row.
        const float k = std::clamp((atTop ? y : fade - 1 - y) / float(fade - 1), 0.0f, 1.0f);
        // Inverted smoothstep: the edge row is fully opaque and the innermost row is clear. Row 21
        // of the top strip gives k = 1/3 and an opacity of about 0.74.
        const float opacity = 1 - k * k * (3 - 2 * k);
        for (int x = 0; x < width; ++x) {
          Rgba c = behind(left + x, y0 + y);
          // The copied screen colour keeps its RGB, and only the alpha is replaced by the fade.
          c.a = opacity;
          strip.Set(x, y, c);
        }
      }
      Save(strip, atTop ? "data/texture/ui/credits_fade_top.png" : "data/texture/ui/credits_fade_bottom.png");
    }
  }
  stbi_image_free(sky);
  stbi_image_free(veil);
}

// ---------------------------------------------------------------- cursors

void Cursors() {
  // Seven x, y vertices of the pointer, with its tip at (2, 2).
  const std::vector<float> arrow = {2, 2, 2, 26, 8, 20, 13, 30, 17, 28, 12, 19, 21, 19};
  // Fills the whole polygon in ink, then a copy scaled to 80% around the mean of its vertices in
  // the fill colour. This leaves a dark rim that is thicker where the shape is farther from that
  // point.
  auto outlined = [](Canvas& c, const std::vector<float>& pts, Rgba fill) {
    std::vector<float> grown = pts;
    c.Fill(Polygon(pts), Solid(kInk));
    // A second, slightly smaller pass draws the fill inside the dark rim.
    float cx = 0, cy = 0;
    for (size_t i = 0; i < pts.size(); i += 2) cx += pts[i], cy += pts[i + 1];
    // Averages the vertices rather than finding the area's centroid, which is enough for these
    // small shapes.
    cx /= pts.size() / 2, cy /= pts.size() / 2;
    for (size_t i = 0; i < grown.size(); i += 2) {
      grown[i] = cx + (grown[i] - cx) * 0.8f;
      grown[i + 1] = cy + (grown[i + 1] - cy) * 0.8f;
    }
    c.Fill(Polygon(grown), Vertical(Shade(fill, 1.2f), fill, 0, 32));
  };
  Canvas def(32, 32);
  outlined(def, arrow, kGold);
  Save(def, "data/texture/cursors/default.png");
  Canvas active(32, 32);
  // A warm glow around the pointer's tip for the active cursor.
  active.Glow(6, 6, 10, Hex(0xffe3a0, 0.8f));
  outlined(active, arrow, Hex(0xfff2c8));
  Save(active, "data/texture/cursors/active.png");
  Canvas glass(32, 32);
  // The handle is drawn first, so the gold rim and the tinted lens cover its inner end.
  glass.Fill(Segment(19, 19, 29, 29, 6), Solid(kDarkWood));
  glass.Fill(Circle(12, 12, 10), Solid(kGold));
  glass.Fill(Circle(12, 12, 7), Solid(Hex(0xbfe3ff, 0.55f)));
  Save(glass, "data/texture/cursors/glass.png");
  const char* names[] = {"door_right", "door_down", "door_left", "door_up"};
  for (int d = 0; d < 4; ++d) {
    Canvas c(32, 32);
    // Turns the right-pointing arrow by d quarter turns. Because y grows downward, d = 1 takes the
    // tip (14, 0) to (16, 30), which points down.
    const float a = d * 1.5707964f, ca = std::cos(a), sa = std::sin(a);
    std::vector<float> pts = {-12, -5, 2, -5, 2, -12, 14, 0, 2, 12, 2, 5, -12, 5};
    for (size_t i = 0; i < pts.size(); i += 2) {
      const float x = pts[i], y = pts[i + 1];
      // Each point is rotated about the origin, then moved to the centre (16, 16) of the 32 x 32
      // cursor.
      pts[i] = 16 + x * ca - y * sa;
      pts[i + 1] = 16 + x * sa + y * ca;
    }
    outlined(c, pts, kGold);
    Save(c, std::string("data/texture/cursors/") + names[d] + ".png");
  }
  // A way that is shut: no entry.
  Canvas shut(32, 32);
  shut.Fill(Circle(16, 16, 13), Solid(kInk));
  shut.Fill(Circle(16, 16, 11), Vertical(Shade(kRed, 1.2f), kRed, 5, 27));
  shut.Fill(RoundBox(9, 14, 23, 18, 1.5f), Solid(kCream));
  Save(shut, "data/texture/cursors/door_shut.png");
  // A fully transparent cursor picture.
  Save(Canvas(32, 32), "data/texture/cursors/empty.png");
}

// ---------------------------------------------------------------- logos

// The credits draw the maker's logo, then the game's logo below it, and
// start their text a fixed distance up from the game logo's lower edge: the
// logos are sized so that the three never overlap.
void Logos(Lettering& text) {
  {
    Canvas c(520, 340);
    c.Glow(260, 170, 250, Hex(0x6b4f8f, 0.6f));
    // Subtracting an offset, smaller circle from the disc leaves a crescent.
    c.Fill(Minus(Circle(260, 92, 62), Circle(284, 76, 54)), Solid(Hex(0xffe3a0)));
    // The gradient runs over the letters' height, from about the cap line at y 170 to just below
    // the baseline at 232.
    text.Centered(c, "DejaVuSerif-Bold.ttf", 84, 260, 232, "Ombrisca", Vertical(Hex(0xffe9b0), kAmber, 170, 235), 3);
    text.Centered(c, "DejaVuSerif-Italic.ttf", 40, 270, 292, "Teralune", Solid(kCream), 2);
    Save(c, "data/texture/logo/gamelogomini.png");
  }
  {
    Canvas c(300, 200);
    // Two overlapping triangles, the second lighter and drawn on top.
    c.Fill(Polygon({70, 120, 120, 30, 170, 120}), Solid(kTeal));
    c.Fill(Polygon({115, 120, 155, 55, 195, 120}), Solid(Shade(kTeal, 1.3f)));
    text.Centered(c, "DejaVuSans-Bold.ttf", 40, 150, 166, "Narvelo", Solid(kCream), 1);
    text.Centered(c, "DejaVuSans.ttf", 18, 150, 192, "GAME STUDIOS", Solid(kGold));
    Save(c, "data/texture/logo/narvelologomini.png");
  }
  {
    Canvas c(260, 80);
    c.Fill(RoundBox(4, 4, 256, 76, 14), Solid(kGold));
    c.Fill(RoundBox(7, 7, 253, 73, 11), Solid(kViolet));
    text.Centered(c, "DejaVuSerif-Bold.ttf", 24, 130, 50, "Collector's Edition", Solid(kCream), 1);
    Save(c, "data/texture/logo/ce.png");
  }
  {  // the title on the main menu
    Canvas c(640, 200);
    c.Glow(320, 100, 300, Hex(0x6b4f8f, 0.45f));
    text.Centered(c, "DejaVuSerif-Bold.ttf", 92, 320, 112, "Ombrisca",
                  Vertical(Hex(0xfff1c4), Hex(0xe09a48), 40, 115), 4);
    text.Centered(c, "DejaVuSerif-Italic.ttf", 40, 330, 170, "~ Teralune ~", Solid(kCream), 2);
    Save(c, "data/texture/logo/title.png");
  }
}

// ---------------------------------------------------------------- backgrounds

void Stars(Canvas& c, int count, float x0, float y0, float x1, float y1, unsigned seed) {
  // A fixed seed gives the same stars on every run, so the pictures do not change from one build
  // to the next.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(0, 1);
  for (int i = 0; i < count; ++i) {
    // Each star draws four numbers in turn: x, y, radius (0.6 to 2) and, in the next statement,
    // brightness.
    const float x = x0 + u(rng) * (x1 - x0), y = y0 + u(rng) * (y1 - y0), r = 0.6f + u(rng) * 1.4f;
    // Limiting Fill to ±3 points around the star keeps it from testing the whole canvas for each
    // star. A radius of at most 2 always fits in that box.
    c.Fill(Circle(x, y, r), Solid({1, 1, 0.9f, 0.5f + 0.5f * u(rng)}), x - 3, y - 3, x + 3, y + 3);
  }
}

void MenuBackground() {
  Canvas c(1024, 768);
  // Below y = 560 the gradient stays at its bottom colour, which the hills cover.
  c.Fill(Box(0, 0, 1024, 768), Vertical(Hex(0x0b0e22), Hex(0x3d2e66), 0, 560));
  Stars(c, 160, 0, 0, 1024, 480, 3);
  c.Glow(790, 150, 220, Hex(0xffe9b0, 0.25f));
  c.Fill(Circle(790, 150, 62), Ball(Hex(0xfff3d0), 790, 150, 62));
  // Hills and the manor's silhouette
  c.Fill([](float x, float y) { return y > 520 + 40 * std::sin(x / 160.0f) + 18 * std::sin(x / 47.0f); },
         Vertical(Hex(0x1d1838), Hex(0x0d0b1c), 480, 768));
  const Rgba sil = Hex(0x0b0a18);
  c.Fill(Box(120, 330, 360, 560), Solid(sil));
  c.Fill(Polygon({100, 340, 240, 250, 380, 340}), Solid(sil));
  c.Fill(Box(300, 220, 350, 400), Solid(sil));
  c.Fill(Polygon({290, 225, 325, 150, 360, 225}), Solid(sil));
  // Four lit windows, 30 points wide and 50 apart, across the manor's front.
  for (int i = 0; i < 4; ++i)
    c.Fill(RoundBox(150 + i * 50.0f, 400, 180 + i * 50.0f, 450, 10), Solid(Hex(0xf2a65a, 0.85f)));
  c.Glow(230, 425, 160, Hex(0xf2a65a, 0.18f));
  c.Fill([](float x, float y) { return y > 600 + 30 * std::sin(x / 120.0f + 1); },
         Vertical(Hex(0x120f24), Hex(0x07060f), 570, 768));
  // Saved with 48 steps per channel, since it is large and mostly smooth.
  Save(c, "data/texture/menu/background.png", 48);
}

// The room both scenes share: wall, wainscot, floor. 1024 x 640.
void Room(Canvas& c, Rgba wall, Rgba stripe) {
  // The wall darkens upward to 0.75 of its colour, and stripes 22 points wide repeat every 64
  // points at 25% alpha.
  c.Fill(Box(0, 0, 1024, 640), Vertical(Shade(wall, 0.75f), wall, 0, 430));
  for (int x = 0; x < 1024; x += 64)
    c.Fill(Box(float(x), 0, x + 22.0f, 430), Solid({stripe.r, stripe.g, stripe.b, 0.25f}));
  // The wainscot from y 380 to 470 has a lighter rail over its top edge. The floor below has board
  // lines every 30 points from y 490.
  c.Fill(Box(0, 380, 1024, 470), Noisy(Solid(kDarkWood), 0.15f, 11));
  c.Fill(Box(0, 376, 1024, 384), Solid(Shade(kWood, 1.2f)));
  c.Fill(Box(0, 470, 1024, 640), Noisy(Vertical(kWood, Shade(kDarkWood, 0.7f), 470, 640), 0.12f, 5));
  for (int y = 490; y < 640; y += 30) c.Fill(Box(0, float(y), 1024, y + 2.0f), Solid({0, 0, 0, 0.3f}));
}

// The frame extends 10 points around the opening. The pane shows a small night sky with stars, a
// moon and a cross of glazing bars on top.
void Window(Canvas& c, float x0, float y0, float w, float h) {
  c.Fill(RoundBox(x0 - 10, y0 - 10, x0 + w + 10, y0 + h + 10, 6), Solid(kDarkWood));
  c.Fill(Box(x0, y0, x0 + w, y0 + h), Vertical(Hex(0x0b0e22), Hex(0x3d2e66), y0, y0 + h));
  // The fixed seed gives every window the same pattern of stars, scaled to its size.
  Stars(c, 20, x0 + 3, y0 + 3, x0 + w - 3, y0 + h - 3, 9);
  c.Fill(Circle(x0 + w * 0.7f, y0 + h * 0.3f, w * 0.14f), Solid(Hex(0xfff3d0)));
  c.Fill(Box(x0 + w / 2 - 3, y0, x0 + w / 2 + 3, y0 + h), Solid(kDarkWood));
  c.Fill(Box(x0, y0 + h / 2 - 3, x0 + w, y0 + h / 2 + 3), Solid(kDarkWood));
}

void HallBackground() {
  Canvas c(1024, 640);
  Room(c, Hex(0x3b3470), Hex(0x6b4f8f));
  Window(c, 90, 70, 200, 240);
  // Door on the right
  c.Fill(RoundBox(760, 120, 930, 480, 70), Solid(kDarkWood));
  // The door panel is inset 12 points inside the dark frame, and its bottom edge is left square at
  // y 480.
  c.Fill(RoundBox(772, 132, 918, 480, 60), Noisy(Vertical(kWood, Shade(kWood, 0.7f), 132, 480), 0.12f, 2));
  c.Fill(Circle(898, 320, 7), Ball(kGold, 898, 320, 7));
  // Table with a cloth
  c.Fill(Box(360, 400, 380, 560), Solid(kDarkWood));
  c.Fill(Box(640, 400, 660, 560), Solid(kDarkWood));
  c.Fill(RoundBox(330, 380, 690, 410, 6), Noisy(Solid(kWood), 0.1f, 4));
  // A trapezoid cloth over the table top, wider at the bottom.
  c.Fill(Polygon({380, 382, 640, 382, 660, 440, 360, 440}), Solid(Hex(0x8e3b46)));
  // Shelf with a painting above
  c.Fill(Box(420, 90, 620, 250), Solid(kGold));
  c.Fill(Box(430, 100, 610, 240), Vertical(Hex(0x2d4a5e), Hex(0x4a6e53), 100, 240));
  c.Fill(Polygon({430, 240, 500, 160, 560, 210, 610, 170, 610, 240}), Solid(Hex(0x23382b)));
  c.Fill(Box(60, 330, 320, 344), Solid(kWood));
  // A faint warm glow over the table, drawn last so it lies over everything.
  c.Glow(510, 390, 260, Hex(0xf2a65a, 0.12f));
  Save(c, "data/texture/scenes/hall/background.png", 48);
}

void StudyBackground() {
  Canvas c(1024, 640);
  Room(c, Hex(0x2c4a4a), Hex(0x3f8f8a));
  // Bookcase on the left
  c.Fill(Box(40, 60, 300, 470), Solid(kDarkWood));
  // A fixed seed keeps the books the same from run to run.
  std::mt19937 rng(21);
  std::uniform_real_distribution<float> u(0, 1);
  const Rgba spines[] = {kRed, kTeal, kGold, kViolet, kGreen, Hex(0x8e3b46)};
  for (int shelf = 0; shelf < 4; ++shelf) {
    const float y = 80 + shelf * 100.0f;
    c.Fill(Box(50, y + 80, 290, y + 90), Solid(kWood));
    // Books of random width (12 to 26) and height (50 to 78) are set 2 points apart until the
    // start position reaches 280.
    for (float x = 56; x < 280;) {
      const float w = 12 + u(rng) * 14, h = 50 + u(rng) * 28;
      // u is below 1, so the index is always 0..5; each spine's shade varies from 0.8 to 1.1.
      c.Fill(Box(x, y + 80 - h, x + w, y + 80), Solid(Shade(spines[int(u(rng) * 6)], 0.8f + u(rng) * 0.3f)));
      x += w + 2;
    }
  }
  Window(c, 440, 70, 180, 220);
  // Desk
  c.Fill(Box(380, 420, 720, 440), Noisy(Solid(kWood), 0.1f, 8));
  c.Fill(Box(400, 440, 420, 580), Solid(kDarkWood));
  c.Fill(Box(680, 440, 700, 580), Solid(kDarkWood));
  // Globe stand on the right
  c.Fill(Box(876, 300, 884, 520), Solid(kDarkWood));
  c.Fill(Circle(880, 260, 60), Ball(kTeal, 880, 260, 60));
  // The gold ring lies just outside the globe, from radius 58 to 66.
  c.Fill(Ring(880, 260, 58, 66), Solid(kGold));
  c.Glow(560, 420, 240, Hex(0xf2a65a, 0.12f));
  Save(c, "data/texture/scenes/study/background.png", 48);
}

// ---------------------------------------------------------------- objects

using Draw = void (*)(Canvas&);

void Candle(Canvas& c) {  // 48 x 110
  c.Glow(24, 18, 24, Hex(0xffd27a, 0.7f));
  c.Fill(Ellipse(24, 20, 5, 11), Vertical(Hex(0xfff6c8), kAmber, 9, 31));
  c.Fill(Box(22, 30, 26, 36), Solid(kInk));
  c.Fill(RoundBox(14, 34, 34, 96, 4), Vertical(kCream, Hex(0xd8c8a4), 34, 96));
  c.Fill(Ellipse(24, 98, 20, 8), Ball(kGold, 24, 98, 20));
}
void Apple(Canvas& c) {  // 64 x 64
  // The union of two overlapping circles gives the apple its notched top, shaded as one round
  // body.
  c.Fill(Union(Circle(24, 38, 20), Circle(40, 38, 20)), Ball(kRed, 30, 36, 26));
  c.Fill(Segment(32, 20, 35, 8, 4), Solid(kDarkWood));
  c.Fill(Ellipse(43, 13, 9, 4), Solid(kGreen));
}
void Feather(Canvas& c) {  // 40 x 110
  c.Fill(Polygon({20, 4, 34, 30, 30, 70, 20, 96, 10, 70, 6, 30}), Vertical(kCream, Hex(0xa9c7d8), 4, 96));
  c.Fill(Segment(20, 6, 20, 106, 2.5f), Solid(Hex(0x5a5040)));
}
void Watch(Canvas& c) {  // 70 x 90
  c.Fill(Ring(35, 14, 7, 11), Solid(kGold));
  c.Fill(Circle(35, 54, 32), Ball(kGold, 35, 54, 32));
  c.Fill(Circle(35, 54, 25), Solid(kCream));
  c.Fill(Segment(35, 54, 35, 36, 3), Solid(kInk));
  c.Fill(Segment(35, 54, 48, 60, 3), Solid(kInk));
}
void Teacup(Canvas& c) {  // 90 x 60
  c.Fill(Ring(70, 28, 8, 13), Solid(kCream));
  c.Fill(Polygon({10, 12, 70, 12, 62, 46, 18, 46}), Vertical(kCream, Hex(0xc9b9a0), 12, 46));
  c.Fill(Box(14, 20, 66, 26), Solid(kTeal));
  c.Fill(Ellipse(40, 50, 36, 7), Solid(Hex(0xe0d6c0)));
}
void Bell(Canvas& c) {  // 70 x 80
  c.Fill(Polygon({35, 6, 50, 18, 56, 56, 66, 64, 4, 64, 14, 56, 20, 18}), Ball(kGold, 35, 36, 34));
  c.Fill(Circle(35, 70, 7), Ball(kSteel, 35, 70, 7));
  c.Fill(Ring(35, 6, 4, 7), Solid(kGold));
}
void KeyObject(Canvas& c) {  // 100 x 44
  c.Fill(Ring(20, 22, 9, 17), Ball(kGold, 20, 22, 17));
  c.Fill(Box(34, 18, 94, 26), Solid(kGold));
  c.Fill(Box(76, 26, 84, 38), Solid(kGold));
  c.Fill(Box(88, 26, 94, 34), Solid(kGold));
}
void AmuletHalf(Canvas& c, bool left) {  // 64 x 80
  // The left half is centred at x 60 and loses everything right of x 60. The right half is centred
  // at x 4 and loses everything left of x 4. Each fits its 64-point canvas, and the two meet at
  // the flat edge.
  const float cx = left ? 60 : 4;
  c.Fill(Minus(Circle(cx, 44, 30), Box(left ? 60 : -100, -100, left ? 200 : 4, 200)), Ball(kGold, cx, 44, 30));
  c.Fill(Minus(Circle(cx, 44, 16), Box(left ? 60 : -100, -100, left ? 200 : 4, 200)), Ball(kTeal, cx, 44, 16));
  c.Glow(left ? 48 : 16, 36, 10, {1, 1, 1, 0.5f});
}
// The two halves joined, drawn large for the moment the amulet is whole.
void AmuletWhole(Canvas& c) {  // 160 x 160
  c.Fill(Circle(80, 80, 75), Ball(kGold, 80, 80, 75));
  c.Fill(Circle(80, 80, 40), Ball(kTeal, 80, 80, 40));
  c.Glow(50, 60, 25, {1, 1, 1, 0.5f});
  c.Glow(110, 60, 25, {1, 1, 1, 0.5f});
}
void AmuletLeft(Canvas& c) { AmuletHalf(c, true); }
void AmuletRight(Canvas& c) { AmuletHalf(c, false); }
void Book(Canvas& c) {  // 90 x 70
  c.Fill(Polygon({6, 18, 70, 6, 84, 52, 20, 64}), Solid(Shade(kRed, 0.8f)));
  c.Fill(Polygon({8, 14, 70, 4, 72, 12, 10, 22}), Solid(kCream));
  c.Fill(Polygon({30, 24, 60, 18, 64, 30, 34, 36}), Solid(kGold));
}
void Quill(Canvas& c) {  // 40 x 100
  c.Fill(Polygon({26, 4, 36, 20, 26, 60, 16, 74, 14, 50}), Vertical(Hex(0xd9e4ef), kSteel, 4, 74));
  c.Fill(Segment(28, 8, 8, 94, 2.5f), Solid(kInk));
}
void Hourglass(Canvas& c) {  // 60 x 96
  c.Fill(Box(4, 4, 56, 12), Solid(kWood));
  c.Fill(Box(4, 84, 56, 92), Solid(kWood));
  c.Fill(Polygon({10, 12, 50, 12, 32, 48, 50, 84, 10, 84, 28, 48}), Solid(Hex(0xbfe3ff, 0.6f)));
  c.Fill(Polygon({16, 84, 44, 84, 30, 62}), Solid(kAmber));
  c.Fill(Polygon({20, 22, 40, 22, 30, 42}), Solid(kAmber));
}
void Potion(Canvas& c) {  // 60 x 90
  c.Fill(Box(24, 6, 36, 14), Solid(kWood));
  c.Fill(Box(22, 14, 38, 36), Solid(Hex(0xbfe3ff, 0.6f)));
  c.Fill(Circle(30, 60, 26), Solid(Hex(0xbfe3ff, 0.6f)));
  // Removing everything above y 52 leaves the liquid in the bottom of the flask, drawn over the
  // pale glass.
  c.Fill(Minus(Circle(30, 60, 23), Box(0, 0, 60, 52)), Ball(Hex(0x8f4bc0), 30, 66, 22));
  c.Glow(22, 52, 8, {1, 1, 1, 0.7f});
}
void Compass(Canvas& c) {  // 70 x 70
  c.Fill(Circle(35, 35, 32), Ball(kGold, 35, 35, 32));
  c.Fill(Circle(35, 35, 25), Solid(kCream));
  c.Fill(Polygon({35, 12, 41, 35, 35, 58, 29, 35}), Solid(kInk));
  c.Fill(Polygon({35, 12, 41, 35, 29, 35}), Solid(kRed));
}
void Mask(Canvas& c) {  // 100 x 60
  c.Fill(Union(Ellipse(30, 28, 28, 22), Ellipse(70, 28, 28, 22)), Ball(kViolet, 50, 28, 44));
  c.Fill(Ellipse(30, 26, 11, 7), Solid({0, 0, 0, 0}));
  c.Fill(Ellipse(30, 26, 10, 6), Solid(kInk));
  c.Fill(Ellipse(70, 26, 10, 6), Solid(kInk));
  c.Fill(Polygon({44, 46, 56, 46, 50, 58}), Solid(kGold));
}
void ChestBody(Canvas& c, bool open) {  // 150 x 120
  c.Fill(RoundBox(10, 50, 140, 116, 6), Noisy(Vertical(kWood, kDarkWood, 50, 116), 0.12f, 3));
  c.Fill(Box(10, 62, 140, 70), Solid(kGold));
  if (open) {
    // The open lid is a dark trapezoid standing above the body, with warm light spilling from the
    // box.
    c.Fill(Polygon({14, 52, 136, 52, 126, 6, 24, 6}), Noisy(Solid(Shade(kDarkWood, 0.8f)), 0.1f, 5));
    c.Glow(75, 50, 50, Hex(0xffe3a0, 0.6f));
  } else {
    c.Fill(RoundBox(6, 22, 144, 56, 16), Noisy(Vertical(Shade(kWood, 1.2f), kWood, 22, 56), 0.12f, 6));
    c.Fill(Box(64, 44, 86, 72), Solid(kGold));
    c.Fill(Circle(75, 56, 4), Solid(kInk));
    c.Fill(Box(73, 56, 77, 66), Solid(kInk));
  }
}
void ChestClosed(Canvas& c) { ChestBody(c, false); }
void ChestOpen(Canvas& c) { ChestBody(c, true); }
void DoorGlow(Canvas& c) {  // 170 x 360: the hall's door lit once the way is open
  // Two translucent layers, the inner one fainter, trace the door's shape in the hall background.
  c.Fill(RoundBox(0, 0, 170, 360, 70), Solid(Hex(0xffe3a0, 0.35f)));
  c.Fill(RoundBox(12, 12, 158, 360, 60), Solid(Hex(0xffe3a0, 0.15f)));
}

// One picture to draw: its name, the canvas size its draw function is laid out for, and the draw
// function.
struct Object {
  const char* name;
  int w, h;
  Draw draw;
};

// Packs the hall's objects into one atlas texture and writes its list.
void HallObjects() {
  // Each size matches the size noted beside its draw function.
  const Object objects[] = {{"candle", 48, 110, Candle},  {"apple", 64, 64, Apple},  {"feather", 40, 110, Feather},
                            {"watch", 70, 90, Watch},     {"teacup", 90, 60, Teacup}, {"bell", 70, 80, Bell},
                            {"key", 100, 44, KeyObject},  {"amulet_left", 64, 80, AmuletLeft},
                            {"door", 170, 360, DoorGlow}};
  Canvas atlas(512, 512);
  std::string list = "atlas list of the hall\nsource atlas frame x y width height\n";
  int x = 0, y = 0, rowH = 0;
  for (const Object& o : objects) {
    // Packs objects in rows with 2-point gaps and starts a new row when the next object would
    // cross x 512. Here the first row ends with the key at 394..494. amulet_left does not fit (496
    // + 64 > 512), so it starts a row at y = 110 + 2 = 112, and the door follows at x 66.
    if (x + o.w > 512) { x = 0; y += rowH + 2; rowH = 0; }
    Canvas one(o.w, o.h);
    o.draw(one);
    atlas.Draw(one, x, y);
    char line[160];
    // Each entry gives the object's own picture path, the atlas file, frame 0, and the rectangle
    // it occupies in the atlas.
    std::snprintf(line, sizeof line, "data/texture/scenes/hall/%s.png data/texture/scenes/hall/atlases/hall0.png 0 %d %d %d %d\n",
                  o.name, x, y, o.w, o.h);
    list += line;
    x += o.w + 2;
    rowH = std::max(rowH, o.h);
  }
  Save(atlas, "data/texture/scenes/hall/atlases/hall0.png");
  // The list is written after the atlas. A failed open clears gOk and skips the list.
  FILE* f = std::fopen((fs::path(gData) / "data/texture/scenes/hall/atlases/hall.tai").c_str(), "wb");
  if (!f) { gOk = false; return; }
  std::fwrite(list.data(), 1, list.size(), f);
  std::fclose(f);
}

void StudyObjects() {
  const Object objects[] = {{"book", 90, 70, Book},       {"quill", 40, 100, Quill},     {"hourglass", 60, 96, Hourglass},
                            {"potion", 60, 90, Potion},   {"compass", 70, 70, Compass},  {"mask", 100, 60, Mask},
                            {"chest", 150, 120, ChestClosed}, {"chest_open", 150, 120, ChestOpen},
                            {"amulet_right", 64, 80, AmuletRight}};
  // The study's objects are saved as separate pictures rather than packed into an atlas.
  for (const Object& o : objects) {
    Canvas one(o.w, o.h);
    o.draw(one);
    Save(one, std::string("data/texture/scenes/study/") + o.name + ".png");
  }
}

void ToolsAndCollection() {
  Canvas inv(64, 64), wnd(128, 128);
  {
    Canvas k(100, 44);
    KeyObject(k);
    // Shrink the key into the inventory icon by point sampling at 0.6.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        // Maps each icon pixel back into the key at scale 0.6. The 100 x 44 key covers icon x
        // 2..61 and y 19..45, and the other icon pixels stay transparent.
        const int sx = int((x - 2) / 0.6f), sy = int((y - 19) / 0.6f);
        if (sx >= 0 && sy >= 0 && sx < 100 && sy < 44) inv.Set(x, y, k.At(sx, sy));
      }
    wnd.Glow(64, 64, 64, Hex(0xffe3a0, 0.5f));
    // (128 - 100) / 2 = 14 and (128 - 44) / 2 = 42, so the full-size key is centred on its glow.
    wnd.Draw(k, 14, 42);
  }
  Save(inv, "data/texture/tools/Key/InvIcon.png");
  Save(wnd, "data/texture/tools/Key/WndIcon.png");
  Canvas l(64, 80), r(64, 80);
  AmuletLeft(l);
  AmuletRight(r);
  Save(l, "data/texture/meta/amulet_left.png");
  Save(r, "data/texture/meta/amulet_right.png");
  Canvas whole(160, 160);
  AmuletWhole(whole);
  Save(whole, "data/texture/meta/amulet_whole.png");
}

// The sparkle emitter: a 128-byte record, little-endian.
void Particles() {
  // Fields are copied in with memcpy in the host's byte order. Bytes that are never written, such
  // as 0..3, 28..31 and 48..63, stay zero.
  unsigned char rec[128] = {};
  auto putf = [&rec](int off, float v) { std::memcpy(rec + off, &v, 4); };
  auto puti = [&rec](int off, int v) { std::memcpy(rec + off, &v, 4); };
  puti(4, 40);           // emission rate
  putf(8, -1);           // endless
  putf(12, 0.6f);        // life min
  putf(16, 1.2f);        // life max
  putf(20, 0);           // direction: up after the -pi/2 turn
  putf(24, 6.2831853f);  // full circle
  putf(32, 10);          // speed
  putf(36, 40);
  putf(40, -10);         // gravity
  putf(44, 10);
  putf(64, 0.6f);        // size start, end, variation
  putf(68, 0.1f);
  putf(72, 0.5f);
  putf(76, 0);           // spin
  putf(80, 3);
  putf(84, 0.5f);
  const float start[4] = {1, 0.92f, 0.6f, 1}, end[4] = {1, 0.8f, 0.4f, 0};
  // Start colour RGBA at offsets 88..100 and end colour at 104..116. The end alpha of 0 makes each
  // particle fade out.
  for (int i = 0; i < 4; ++i) putf(88 + 4 * i, start[i]), putf(104 + 4 * i, end[i]);
  putf(120, 0.1f);
  putf(124, 0.1f);
  const fs::path path = fs::path(gData) / "data/particles/sparkle.psi";
  fs::create_directories(path.parent_path());
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) { gOk = false; return; }
  std::fwrite(rec, 1, sizeof rec, f);
  std::fclose(f);
}

}  // namespace

// Returns 2 for wrong arguments and 1 if any picture or file failed. Each step still runs after a
// failure.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <data folder> <font folder>\n", argv[0]);
    return 2;
  }
  gData = argv[1];
  gFonts = argv[2];
  Lettering text(gFonts);
  Interface();
  Cursors();
  Logos(text);
  MenuBackground();
  // Must come after Interface and MenuBackground, because it reads back the credits veil and menu
  // background that they save.
  CreditsFades();
  HallBackground();
  StudyBackground();
  HallObjects();
  StudyObjects();
  ToolsAndCollection();
  Particles();
  return gOk ? 0 : 1;
}
