#pragma once
// What every cairo drawing of the data command holds: its surface and its
// context as owned handles, a status turned into an exception, and a
// stream writer that appends what cairo writes to a string.
#include <cairo.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>

namespace datatool::cairo {

struct SurfaceOwner {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextOwner {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceOwner>;
using Context = std::unique_ptr<cairo_t, ContextOwner>;

// Throws std::bad_alloc when cairo ran out of memory, std::runtime_error
// for any other failure.
inline void check(cairo_status_t status) {
  if (status == CAIRO_STATUS_NO_MEMORY) throw std::bad_alloc();
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(cairo_status_to_string(status));
}

// A cairo_write_func_t whose closure is a std::string.
inline cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace datatool::cairo
