// The date-time value every layer passes around: days since 30 December 1899,
// the fraction being the time of day, in local time.
#pragma once

namespace trawlix {

using TDateTime = double;

}  // namespace trawlix
