#pragma once
// JSON reading and writing for records and payloads.

#include <nlohmann/json.hpp>

using Json = nlohmann::json;
