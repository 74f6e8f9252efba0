/*
 * Adds bindings to a message's list and gives checked access to them by index. VarBind returns a
 * reference into the vector, so adding or clearing bindings may leave it dangling.
 */
#include "engine/SnmpPdu.h"

#include <utility>

void SnmpPdu::AddVarBind(const SnmpVarBind& binding, bool clearFirst) {
    if (clearFirst) {
        SnmpVarBind copy = binding;  // the binding may be one of the list's own
        varBinds.clear();
        varBinds.push_back(std::move(copy));
        return;
    }
    // Unlike clear, push_back copes with an element of the same vector, even when it reallocates.
    varBinds.push_back(binding);
}

SnmpVarBind& SnmpPdu::VarBind(std::size_t index) {
    if (index >= varBinds.size())
        ThrowSnmp(SnmpExceptions::InvalidArgument);
    return varBinds[index];
}

const SnmpVarBind& SnmpPdu::VarBind(std::size_t index) const {
    if (index >= varBinds.size())
        ThrowSnmp(SnmpExceptions::InvalidArgument);
    return varBinds[index];
}
