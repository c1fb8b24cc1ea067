/*
 * Gives the database base its defaulted constructor and virtual destructor out of line.
 */
#include "model/Database.h"

namespace Holvaren::Qel {

Database::Database() = default;

Database::~Database() = default;

} // namespace Holvaren::Qel
