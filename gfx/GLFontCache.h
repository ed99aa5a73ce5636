#pragma once
// Outline-font text in the 3D scene. Each view owns one cache; glyphs are extruded outlines one
// em (about one unit) high and 0.1 deep, compiled into display lists of the current rendering
// context. A font's first text builds a block of 257 lists (list base + c for the characters
// U+0000..U+00FF, base + 256 a spare); any other character gets a list of its own on first use.
// Display lists belong to one context: Clear() before drawing through another one.
//
// Font names are family names looked up with fontconfig (its nearest substitute when the family
// is not installed, else the DejaVu fallback file). Characters the font has no glyph for come from
// a font that fontconfig finds for them (CJK first), or are skipped.
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/StringMap.h"
#include "fw/Types.h"

class CGLFontCache : public CObject {
public:
    CGLFontCache();
    ~CGLFontCache() override;
    CGLFontCache(const CGLFontCache&) = delete;
    CGLFontCache& operator=(const CGLFontCache&) = delete;

    // Draws the text (UTF-8) centred on the origin along +x, with all GL attributes restored
    // afterwards, and answers its extent in glyph units (height 0 for horizontal fonts).
    void DrawString(CString fontName, const char* text, float* width, float* height);
    // The list base of the font's block, built now if the font has none yet; 0 on failure.
    unsigned CreateFontLists(const char* fontName);
    // Advances of a character outside the block, building and caching its list on first use.
    void GetDoubleByteGlyph(const char* fontName, unsigned codePoint, float* advanceX, float* advanceY);
    // Calls the character's cached list, or builds it into the font's spare list and calls that.
    void DrawDoubleByteGlyph(const char* fontName, unsigned base, unsigned codePoint);
    // Advances of a block character of a font that has its lists (0 otherwise).
    float GetAdvanceX(const char* fontName, BYTE code) const;
    float GetAdvanceY(const char* fontName, BYTE code) const;
    // Deletes every list and forgets every font and glyph.
    void Clear();

private:
    struct FontRecord;
    struct GlyphRecord {
        unsigned list;
        float advanceX;
        float advanceY;
    };

    void DrawStringCentred(const CString& fontName, const char* text, float* width, float* height);
    FontRecord* FindFont(const char* fontName) const;
    // Face and glyph index for a character: the font's own, else a fallback face that has it.
    void* FaceForChar(FontRecord& font, const char* fontName, unsigned codePoint, unsigned* glyphIndex);
    void* OpenFace(const char* file, int index);
    static CString GlyphKey(const char* fontName, unsigned codePoint);

    CMapStringToString m_fontLists;          // font name -> list base as "%d"
    CMapStringToPtr m_fontDescriptions;      // font name -> FontRecord (owned)
    CMapStringToPtr m_doubleByteGlyphs;      // font name ";" character -> GlyphRecord (owned)
    CMapStringToPtr m_faces;                 // "file|index" -> FreeType face (owned)
    void* m_library = nullptr;               // FreeType library
};
