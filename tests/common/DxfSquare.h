#pragma once
// A small DXF drawing for the tests that read one: a square of 1000 x 1000 mm lying flat, in DXF
// colour 1 (red).
inline constexpr char kRedSquareDxf[] =
    "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\n1\n62\n1\n"
    "10\n-500\n20\n-500\n30\n0\n11\n500\n21\n-500\n31\n0\n12\n500\n22\n500\n32\n0\n13\n-500\n23\n500\n33\n0\n"
    "0\nENDSEC\n0\nEOF\n";
