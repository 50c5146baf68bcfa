/*
 * Writes a Raster as a PNG or JPEG file, or as PNG bytes in memory. write() picks the format by
 * the file's ending, and both PNG routes share encode(). libpng and libjpeg report fatal errors by
 * a long jump, so each encoder sets a return point with setjmp, frees the library's structures
 * there and returns false. Files close themselves through FilePtr on every path.
 */
#include "resources/generator/ImageWriter.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

namespace res {

namespace {

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Case matters here, so write() refuses "a.PNG".
bool endsWith(const std::string& s, const std::string& e) {
    return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

// libpng calls this many times with pieces of the output, so it must append. The io pointer is the
// vector given to png_set_write_fn.
void pngToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Needed although it is empty: given no flush function, libpng would use its default, which treats
// the io pointer as a FILE.
void pngFlushNothing(png_structp) {}

// Encodes into either a FILE or a vector (exactly one is set).
bool encode(const Raster& raster, FILE* file, std::vector<uint8_t>* memory, std::string* error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        // Also covers the case where png was created but info was not.
        png_destroy_write_struct(&png, &info);
        if (error) *error = "libpng could not start";
        return false;
    }
    // Both buffers are created before setjmp, so an error jump skips no C++ destructor and they
    // are freed on return.
    std::vector<uint8_t> pixels = raster.rgba8();
    // libpng takes one pointer per row, and these point into pixels. At width 10, row 2 starts at
    // byte 2 * 10 * 4 = 80.
    std::vector<png_bytep> rows(size_t(raster.height()));
    for (int y = 0; y < raster.height(); ++y)
        rows[size_t(y)] = pixels.data() + size_t(y) * raster.width() * 4;
    // Returns 0 when first called; an error in a later libpng call comes back here with a nonzero
    // value.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (error) *error = "libpng failed while writing";
        return false;
    }
    if (file)
        png_init_io(png, file);
    else
        png_set_write_fn(png, memory, pngToVector, pngFlushNothing);
    png_set_IHDR(png, info, png_uint_32(raster.width()), png_uint_32(raster.height()), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Flat colours compress well even at a fast setting; generation stays quick.
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// mgr must stay the first member, because jpegFail casts the library's pointer to it back to the
// whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// libjpeg's own error_exit ends the process, and a replacement must not return to the library.
void jpegFail(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

}  // namespace

bool ImageWriter::write(const Raster& raster, const std::string& file, std::string* error) {
    if (endsWith(file, ".png")) return writePng(raster, file, error);
    if (endsWith(file, ".jpg") || endsWith(file, ".jpeg")) return writeJpeg(raster, file, error);
    if (error) *error = "a picture must end in .png or .jpg: " + file;
    return false;
}

bool ImageWriter::writePng(const Raster& raster, const std::string& file, std::string* error) {
    FilePtr f(std::fopen(file.c_str(), "wb"));
    if (!f) {
        if (error) *error = "cannot write " + file;
        return false;
    }
    return encode(raster, f.get(), nullptr, error);
}

// After a failure, out may hold part of a picture, so use it only when this returns true.
bool ImageWriter::encodePng(const Raster& raster, std::vector<uint8_t>& out, std::string* error) {
    out.clear();
    return encode(raster, nullptr, &out, error);
}

bool ImageWriter::writeJpeg(const Raster& raster, const std::string& file, std::string* error) {
    FilePtr f(std::fopen(file.c_str(), "wb"));
    if (!f) {
        if (error) *error = "cannot write " + file;
        return false;
    }
    std::vector<uint8_t> rgba = raster.rgba8();
    // JPEG has no alpha, so every fourth byte is dropped without blending. Pixel 2 goes from bytes
    // 8 to 10 of rgba to bytes 6 to 8 of rgb.
    std::vector<uint8_t> rgb(size_t(raster.width()) * raster.height() * 3);
    for (size_t i = 0, n = size_t(raster.width()) * raster.height(); i < n; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
    jpeg_compress_struct cinfo{};
    JpegError err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    // Set before jpeg_create_compress because that call can fail too; cinfo starts zeroed, so
    // destroying it is valid even then.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        if (error) *error = "libjpeg failed while writing " + file;
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f.get());
    cinfo.image_width = JDIMENSION(raster.width());
    cinfo.image_height = JDIMENSION(raster.height());
    // The input format must be set before jpeg_set_defaults, which chooses its settings by the
    // colour space.
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 88, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline itself, which moves the row pointer and ends the
    // loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = rgb.data() + size_t(cinfo.next_scanline) * raster.width() * 3;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Writes out what is still buffered, so it must run while the file is open.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace res
