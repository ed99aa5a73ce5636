#include "custom/pradol/PradolPallet.h"

KX_IMPLEMENT_SERIAL(CPradolPallet, CGLElement, 1)

int CPradolPallet::TransferPieces(CPradolPallet* target, int n) {
    if (!target || n <= 0) return 0;
    const int moved = n < m_nCount ? n : m_nCount;
    m_nCount -= moved;
    target->m_nCount += moved;
    return moved;
}
