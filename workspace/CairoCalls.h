/*
 * Declares with C linkage the cairo types and functions the canvas calls directly, plus integer
 * constants for the enumeration values those calls take or return. Drawing contexts, surfaces and
 * font options are only forward-declared, so callers hold pointers but never see inside them. The
 * small value structs are spelled out because callers read their fields. Objects from create, copy
 * and font_options_create calls are released by the matching destroy call.
 */
#pragma once
// The cairo calls the canvas makes itself, declared as the library exports
// them (its headers are not needed to build against the toolkit), with the
// values of the enumerations used.
extern "C" {
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_font_options cairo_font_options_t;
// Affine transform: x' = xx·x + xy·y + x0 and y' = yx·x + yy·y + y0.
typedef struct {
  double xx, yx, xy, yy, x0, y0;
} cairo_matrix_t;
// A path is a run of these unions. Each element is a header whose length counts itself plus its
// points; a curve_to has length 4, one header and three points.
typedef union {
  struct {
    int type;
    int length;
  } header;
  struct {
    double x, y;
  } point;
} cairo_path_data_t;
// A non-zero status means the copy failed. Walk data by adding each header's length until num_data
// is reached; release with cairo_path_destroy.
typedef struct {
  int status;
  cairo_path_data_t* data;
  int num_data;
} cairo_path_t;
typedef struct {
  double x, y, width, height;
} cairo_rectangle_t;
// Holds num_rectangles entries when status is zero; release with cairo_rectangle_list_destroy.
typedef struct {
  int status;
  cairo_rectangle_t* rectangles;
  int num_rectangles;
} cairo_rectangle_list_t;

void cairo_get_matrix(cairo_t* cr, cairo_matrix_t* matrix);
void cairo_identity_matrix(cairo_t* cr);
cairo_surface_t* cairo_get_target(cairo_t* cr);
cairo_surface_t* cairo_get_group_target(cairo_t* cr);
cairo_font_options_t* cairo_font_options_create(void);
void cairo_font_options_destroy(cairo_font_options_t* options);
void cairo_surface_get_font_options(cairo_surface_t* surface, cairo_font_options_t* options);
void cairo_get_font_options(cairo_t* cr, cairo_font_options_t* options);
unsigned long cairo_font_options_hash(const cairo_font_options_t* options);
void cairo_set_source_rgba(cairo_t* cr, double red, double green, double blue, double alpha);
void cairo_move_to(cairo_t* cr, double x, double y);
cairo_surface_t* cairo_image_surface_create(int format, int width, int height);
unsigned char* cairo_image_surface_get_data(cairo_surface_t* surface);
int cairo_image_surface_get_format(cairo_surface_t* surface);
int cairo_image_surface_get_width(cairo_surface_t* surface);
int cairo_image_surface_get_height(cairo_surface_t* surface);
int cairo_image_surface_get_stride(cairo_surface_t* surface);
int cairo_surface_get_type(cairo_surface_t* surface);
void cairo_surface_get_device_offset(cairo_surface_t* surface, double* x, double* y);
void cairo_surface_get_device_scale(cairo_surface_t* surface, double* x, double* y);
void cairo_surface_flush(cairo_surface_t* surface);
void cairo_surface_mark_dirty_rectangle(cairo_surface_t* surface, int x, int y, int width, int height);
cairo_t* cairo_create(cairo_surface_t* target);
void cairo_destroy(cairo_t* cr);
void cairo_surface_destroy(cairo_surface_t* surface);
void cairo_save(cairo_t* cr);
void cairo_restore(cairo_t* cr);
void cairo_translate(cairo_t* cr, double tx, double ty);
void cairo_scale(cairo_t* cr, double sx, double sy);
void cairo_user_to_device_distance(cairo_t* cr, double* dx, double* dy);
void cairo_set_line_width(cairo_t* cr, double width);
void cairo_set_line_cap(cairo_t* cr, int cap);
void cairo_set_line_join(cairo_t* cr, int join);
void cairo_set_dash(cairo_t* cr, const double* dashes, int count, double offset);
void cairo_set_fill_rule(cairo_t* cr, int rule);
int cairo_get_fill_rule(cairo_t* cr);
void cairo_set_tolerance(cairo_t* cr, double tolerance);
double cairo_get_tolerance(cairo_t* cr);
void cairo_set_antialias(cairo_t* cr, int antialias);
int cairo_get_antialias(cairo_t* cr);
int cairo_get_operator(cairo_t* cr);
void cairo_new_path(cairo_t* cr);
void cairo_line_to(cairo_t* cr, double x, double y);
void cairo_curve_to(cairo_t* cr, double x1, double y1, double x2, double y2, double x3, double y3);
void cairo_arc(cairo_t* cr, double xc, double yc, double radius, double angle1, double angle2);
void cairo_close_path(cairo_t* cr);
void cairo_rectangle(cairo_t* cr, double x, double y, double width, double height);
void cairo_get_current_point(cairo_t* cr, double* x, double* y);
cairo_path_t* cairo_copy_path(cairo_t* cr);
void cairo_append_path(cairo_t* cr, const cairo_path_t* path);
void cairo_path_destroy(cairo_path_t* path);
void cairo_clip(cairo_t* cr);
cairo_rectangle_list_t* cairo_copy_clip_rectangle_list(cairo_t* cr);
void cairo_rectangle_list_destroy(cairo_rectangle_list_t* list);
void cairo_fill(cairo_t* cr);
void cairo_stroke(cairo_t* cr);
}

namespace WorkspaceView {
namespace Cairo {
// Image formats; ARGB32 stores premultiplied alpha in 32 bits per pixel, and RGB24 leaves the top
// byte unused.
enum { kFormatArgb32 = 0, kFormatRgb24 = 1, kFormatA8 = 2 };
enum { kSurfaceImage = 0 };
// The default compositing operator, which paints the source over the destination.
enum { kOperatorOver = 2 };
enum { kCapButt = 0, kCapRound = 1, kCapSquare = 2 };
enum { kJoinMiter = 0, kJoinRound = 1, kJoinBevel = 2 };
enum { kFillWinding = 0, kFillEvenOdd = 1 };
// Values of cairo_path_data_t's header.type.
enum { kPathMoveTo = 0, kPathLineTo = 1, kPathCurveTo = 2, kPathClosePath = 3 };
}  // namespace Cairo
}  // namespace WorkspaceView
