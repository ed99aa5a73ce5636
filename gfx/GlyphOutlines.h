#pragma once
// Outline glyphs for OpenGL text: finding a font file by family name with fontconfig, and
// compiling one glyph of a FreeType face into a display list as an extruded, tessellated outline.
#include <string>

struct FT_FaceRec_;

// Used when fontconfig finds no scalable font at all for a family name.
extern const char* const kFallbackFontFile;
// Language asked of fontconfig for characters the requested font has no glyph for.
extern const char* const kCjkFallbackLanguage;

struct FontFileRef {
    std::string file;
    int index = 0;
    bool IsEmpty() const { return file.empty(); }
};

// The scalable font file fontconfig matches for the family (its best substitute when the family is
// not installed), or kFallbackFontFile.
FontFileRef FindFontFile(const char* family);
// A scalable font file that has a glyph for the code point, preferring the family and then
// kCjkFallbackLanguage; empty when no installed font has one.
FontFileRef FindFontFileForChar(const char* family, unsigned codePoint);

// Compiles glyph `glyphIndex` of `face` into display list `list`: the front face at z = 0 (normal
// +z), the back face at z = -depth, the sides between them, all in units of the em square, and
// then a translation by the glyph's advance. Glyph index 0 (no glyph) compiles only a zero advance.
// Answers the advances in em units.
void CompileGlyphList(FT_FaceRec_* face, unsigned glyphIndex, unsigned list, float depth, float* advanceX,
                      float* advanceY);
