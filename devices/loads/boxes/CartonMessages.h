#pragma once
// Texts of the carton's split messages by string-table number: 441 a bad quantity; 442, 443 and
// 444 bad BARA, INNER and OUTER pack data. (Generated from the message table.)

inline const char* CartonSplitMessage(int id) {
    switch (id) {
    case 441: return "进行了散件数异常的商品的整合。";
    case 442: return "进行了散件数管理数据异常的商品的整合。";
    case 443: return "进行了Inner数管理数据异常的商品的整合。";
    case 444: return "进行了Outer数管理数据异常的商品的整合。";
    default: return "";
    }
}
