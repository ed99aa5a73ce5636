/*
 * Draws UTF-8 text as extruded glyphs from cached display lists. DrawString first makes sure the
 * font has its block of lists, then decodes the text twice: once to add up the advances, once to
 * call the lists from a start point shifted back by half the extent. Characters from U+0100 up are
 * built and cached during the measuring pass, so the drawing pass normally finds them ready.
 * FreeType faces are shared through one map, and font records only point to them.
 */
#include "gfx/GLFontCache.h"

#include <GL/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>

#include "fw/CodePage.h"
#include "gfx/GlyphOutlines.h"

namespace {

constexpr int kBlockLists = 257;
constexpr unsigned kSpareList = 256;
constexpr float kExtrusion = 0.1f;
constexpr GLbitfield kAllAttributes = 0xFFFFF;

// Next character of a UTF-8 text; a byte that does not start a valid sequence stands for itself.
unsigned NextChar(const unsigned char*& p) {
    unsigned c = p[0];
    int extra = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : 0;
    if (c < 0x80 || extra == 0 || (c >= 0xE0 && c < 0xF0 && extra != 2)) {
        ++p;
        return c;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 following
    // bytes. For E2 82 AC, cp goes 0x2, 0x82, 0x20AC.
    unsigned cp = c & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        // The terminating zero is no continuation byte, so a sequence cut off by the end of the
        // text stops here, before anything past it is read.
        if ((p[i] & 0xC0) != 0x80) {
            ++p;
            return c;
        }
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    static constexpr unsigned kMinimum[4] = {0, 0x80, 0x800, 0x10000};
    // This comes before the range check, so such a character yields one mark whatever range it
    // lies in.
    if (extra == 2 && fw::IsKeptByteChar(cp)) {
        // A byte of a file's text that did not decode: shown as the replacement mark.
        p += 3;
        return 0xFFFD;
    }
    // Refuses overlong forms, surrogates and values beyond Unicode. E0 80 80 decodes to 0, below
    // the minimum 0x800 for three bytes, so only its first byte is consumed.
    if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++p;
        return c;
    }
    p += extra + 1;
    return cp;
}

std::string EncodeUtf8(unsigned cp) {
    std::string s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    return s;
}

}  // namespace

// A font's face and the advances of its block characters.
struct CGLFontCache::FontRecord {
    FT_Face face = nullptr;  // owned by the cache's face map
    float advanceX[256] = {};
    float advanceY[256] = {};
};

CGLFontCache::CGLFontCache() : m_fontLists(10), m_fontDescriptions(10), m_doubleByteGlyphs(10) {}

CGLFontCache::~CGLFontCache() {
    // Clear must run first: it releases the faces one by one, and FT_Done_FreeType destroys any
    // face still open in the library.
    Clear();
    if (m_library) FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

CString CGLFontCache::GlyphKey(const char* fontName, unsigned codePoint) {
    return CString(fontName) + ";" + CString(EncodeUtf8(codePoint));
}

CGLFontCache::FontRecord* CGLFontCache::FindFont(const char* fontName) const {
    void* p = nullptr;
    if (!fontName || !m_fontDescriptions.Lookup(fontName, p)) return nullptr;
    return static_cast<FontRecord*>(p);
}

void* CGLFontCache::OpenFace(const char* file, int index) {
    CString key = FormatString("%s|%d", file, index);
    void* p = nullptr;
    // Fonts that resolve to the same file and index share one face. Failed opens are not recorded,
    // so a later call tries the file again.
    if (m_faces.Lookup(key, p)) return p;
    if (!m_library) {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) return nullptr;
        m_library = lib;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(m_library), file, index, &face) != 0) return nullptr;
    // Glyphs are built from outlines, which a bitmap-only face cannot supply.
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    m_faces.SetAt(key, face);
    return face;
}

void* CGLFontCache::FaceForChar(FontRecord& font, const char* fontName, unsigned codePoint,
                                unsigned* glyphIndex) {
    *glyphIndex = FT_Get_Char_Index(font.face, codePoint);
    // Glyph index 0 is FreeType's mark for a missing character. Control characters below U+0020 do
    // not start a search for another font.
    if (*glyphIndex != 0 || codePoint < 0x20) return font.face;
    FontFileRef ref = FindFontFileForChar(fontName, codePoint);
    if (!ref.IsEmpty())
        if (auto* other = static_cast<FT_Face>(OpenFace(ref.file.c_str(), ref.index))) {
            *glyphIndex = FT_Get_Char_Index(other, codePoint);
            if (*glyphIndex != 0) return other;
        }
    *glyphIndex = 0;  // no installed font has it: skipped
    return font.face;
}

unsigned CGLFontCache::CreateFontLists(const char* fontName) {
    if (!fontName) return 0;
    CString known;
    if (m_fontLists.Lookup(fontName, known)) return unsigned(std::atoi(known));
    // The lists are reserved before a face is known, so the failure path below has to give them
    // back. A failed font is not remembered and is tried anew on the next call.
    GLuint base = glGenLists(kBlockLists);
    if (base == 0) return 0;
    FontFileRef ref = FindFontFile(fontName);
    auto* face = static_cast<FT_Face>(OpenFace(ref.file.c_str(), ref.index));
    if (!face && ref.file != kFallbackFontFile) face = static_cast<FT_Face>(OpenFace(kFallbackFontFile, 0));
    if (!face) {
        glDeleteLists(base, kBlockLists);
        return 0;
    }
    auto* font = new FontRecord;
    font->face = face;
    for (unsigned c = 0; c < 256; ++c) {
        unsigned glyph = 0;
        auto* f = static_cast<FT_Face>(FaceForChar(*font, fontName, c, &glyph));
        // The substitute face may differ from one character to the next, but the advances go into
        // this font's record. The spare list at base + 256 stays unbuilt here.
        CompileGlyphList(f, glyph, base + c, kExtrusion, &font->advanceX[c], &font->advanceY[c]);
    }
    m_fontLists.SetAt(fontName, FormatString("%d", int(base)));
    m_fontDescriptions.SetAt(fontName, font);
    return base;
}

void CGLFontCache::GetDoubleByteGlyph(const char* fontName, unsigned codePoint, float* advanceX,
                                      float* advanceY) {
    *advanceX = *advanceY = 0.0f;
    CString key = GlyphKey(fontName, codePoint);
    void* p = nullptr;
    if (m_doubleByteGlyphs.Lookup(key, p)) {
        auto* g = static_cast<GlyphRecord*>(p);
        *advanceX = g->advanceX;
        *advanceY = g->advanceY;
        return;
    }
    // The font must already have been through CreateFontLists; otherwise both advances stay 0 and
    // nothing is cached.
    FontRecord* font = FindFont(fontName);
    if (!font) return;
    GLuint list = glGenLists(1);
    if (list == 0) return;
    unsigned glyph = 0;
    auto* face = static_cast<FT_Face>(FaceForChar(*font, fontName, codePoint, &glyph));
    CompileGlyphList(face, glyph, list, kExtrusion, advanceX, advanceY);
    m_doubleByteGlyphs.SetAt(key, new GlyphRecord{list, *advanceX, *advanceY});
}

// base must be the value CreateFontLists gave for this font. Within DrawStringCentred the spare
// list is reached only when GetDoubleByteGlyph could not reserve a list. Each use overwrites the
// spare, so it is called at once; ax and ay are dropped because the list itself moves the pen.
void CGLFontCache::DrawDoubleByteGlyph(const char* fontName, unsigned base, unsigned codePoint) {
    void* p = nullptr;
    if (m_doubleByteGlyphs.Lookup(GlyphKey(fontName, codePoint), p)) {
        glCallList(static_cast<GlyphRecord*>(p)->list);
        return;
    }
    FontRecord* font = FindFont(fontName);
    if (!font) return;
    unsigned glyph = 0;
    auto* face = static_cast<FT_Face>(FaceForChar(*font, fontName, codePoint, &glyph));
    float ax = 0, ay = 0;
    CompileGlyphList(face, glyph, base + kSpareList, kExtrusion, &ax, &ay);
    glCallList(base + kSpareList);
}

float CGLFontCache::GetAdvanceX(const char* fontName, BYTE code) const {
    FontRecord* font = FindFont(fontName);
    return font ? font->advanceX[code] : 0.0f;
}

float CGLFontCache::GetAdvanceY(const char* fontName, BYTE code) const {
    FontRecord* font = FindFont(fontName);
    return font ? font->advanceY[code] : 0.0f;
}

void CGLFontCache::DrawString(CString fontName, const char* text, float* width, float* height) {
    // This covers state such as the current normal, which the glyph lists change. It does not save
    // matrix contents, hence the separate push in DrawStringCentred.
    glPushAttrib(kAllAttributes);
    DrawStringCentred(fontName, text, width, height);
    glPopAttrib();
}

void CGLFontCache::DrawStringCentred(const CString& fontName, const char* text, float* width, float* height) {
    float w = 0.0f, h = 0.0f;
    unsigned base = CreateFontLists(fontName);
    // FindFont can succeed only after CreateFontLists has registered the record. On failure or
    // null text nothing is drawn and the extent is 0 by 0.
    FontRecord* font = base ? FindFont(fontName) : nullptr;
    if (font && text) {
        glPushMatrix();
        for (auto* p = reinterpret_cast<const unsigned char*>(text); *p;) {
            unsigned c = NextChar(p);
            float ax = 0.0f, ay = 0.0f;
            if (c < 256) {
                ax = font->advanceX[c];
                ay = font->advanceY[c];
            } else {
                GetDoubleByteGlyph(fontName, c, &ax, &ay);
            }
            w += ax;
            h += ay;
        }
        // Advances of 0.6 and 0.4 give w = 1, so the first glyph starts at x = -0.5. Each list
        // ends by translating by its own advance, which places the next glyph and makes the matrix
        // push and pop necessary.
        glTranslatef(-w / 2, -h / 2, 0.0f);
        for (auto* p = reinterpret_cast<const unsigned char*>(text); *p;) {
            unsigned c = NextChar(p);
            if (c < 256)
                glCallList(base + c);
            else
                DrawDoubleByteGlyph(fontName, base, c);
        }
        glPopMatrix();
    }
    if (width) *width = w;
    if (height) *height = h;
}

void CGLFontCache::Clear() {
    for (POSITION pos = m_fontDescriptions.GetStartPosition(); pos;) {
        CString name;
        void* p = nullptr;
        m_fontDescriptions.GetNextAssoc(pos, name, p);
        // The record's face is left alone: other records may use it, and the face map below
        // releases each one once.
        delete static_cast<FontRecord*>(p);
    }
    for (POSITION pos = m_fontLists.GetStartPosition(); pos;) {
        CString name, base;
        m_fontLists.GetNextAssoc(pos, name, base);
        GLuint list = GLuint(std::atoi(base));
        // The first list stands for the whole block in this test. The context that built the lists
        // must be current.
        if (glIsList(list)) glDeleteLists(list, kBlockLists);
    }
    for (POSITION pos = m_doubleByteGlyphs.GetStartPosition(); pos;) {
        CString key;
        void* p = nullptr;
        m_doubleByteGlyphs.GetNextAssoc(pos, key, p);
        auto* g = static_cast<GlyphRecord*>(p);
        if (glIsList(g->list)) glDeleteLists(g->list, 1);
        delete g;
    }
    for (POSITION pos = m_faces.GetStartPosition(); pos;) {
        CString key;
        void* p = nullptr;
        m_faces.GetNextAssoc(pos, key, p);
        FT_Done_Face(static_cast<FT_Face>(p));
    }
    // The maps still hold pointers to what was just freed, so they are emptied before anyone can
    // look them up. m_library stays open for fonts loaded later.
    m_fontDescriptions.RemoveAll();
    m_fontLists.RemoveAll();
    m_doubleByteGlyphs.RemoveAll();
    m_faces.RemoveAll();
}
