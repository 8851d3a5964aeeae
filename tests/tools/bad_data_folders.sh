#!/usr/bin/env bash
# `blockhaul-tool levels` over copies of the packed data, each with one bad file: every
# run ends with exit 1 and exactly one error line naming the file (and the field), never
# with an abort.
#   bad_data_folders.sh TOOL DATA_DIR SCRATCH_DIR
set -u
tool=$1 data=$2 scratch=$3
failures=0

# check NAME FILE_NAMED FIELD_NAMED: the folder $scratch/NAME has been prepared.
check() {
  local name=$1 file=$2 field=$3 out rc lines
  out=$("$tool" --data "$scratch/$name" levels 2>/dev/null)
  rc=$?
  lines=$(printf '%s\n' "$out" | grep -c '"error"')
  if [[ $rc -ne 1 || $lines -ne 1 || $(printf '%s\n' "$out" | wc -l) -ne 1 ]] ||
     ! grep -qF "\"file\":\"$file\"" <<<"$out" || ! grep -qF "$field" <<<"$out"; then
    echo "FAIL $name: exit $rc, $lines error line(s), expected one naming $file and $field:"
    printf '%s\n' "$out" | head -5
    failures=$((failures + 1))
  else
    echo "ok   $name: $out"
  fi
}

fresh() {
  rm -rf "${scratch:?}/$1"
  mkdir -p "$scratch"
  cp -r "$data" "$scratch/$1"
}

fresh level_1e400
sed -i '0,/"ID": 2,/s//"ID": 2, "Seed": 1e400,/' "$scratch/level_1e400/LevelData_1_20.json"
check level_1e400 LevelData_1_20.json 'Levels[1].Seed'

fresh level_not_utf8
printf '{"Levels": [{"ID": 2, "Gates": [[[0, "\xff5", 10]]]}]}' >"$scratch/level_not_utf8/LevelData_21_40.json"
check level_not_utf8 LevelData_21_40.json 'ill-formed UTF-8'

fresh index_name_not_utf8
printf 'LevelData_1_20.json|LevelData_21_40.json|LevelData_\xff.json' >"$scratch/index_name_not_utf8/levels.txt"
check index_name_not_utf8 levels.txt 'is not UTF-8 text'

fresh level_length
sed -i '/"ID": 2,/,/"RoadTypes"/s/"RoadTypes": \[[^]]*\]/"RoadTypes": [], "Length": 2000000000/' "$scratch/level_length/LevelData_1_20.json"
check level_length LevelData_1_20.json 'Levels[1].Length'

fresh level_gate
sed -i '0,/"x2"/s//"x-3"/' "$scratch/level_gate/LevelData_1_20.json"
check level_gate LevelData_1_20.json 'gives -30 stones to a truck carrying 10'

fresh buildings_1e400
sed -i '0,/"Column": [0-9]*/s//"Column": 1e400/' "$scratch/buildings_1e400/BuildingsData.json"
check buildings_1e400 BuildingsData.json 'Buildings[0].Column'

fresh configuration_1e400
sed -i 's/"_speed": [0-9.]*/"_speed": 1e400/' "$scratch/configuration_1e400/GameConfigurationData.json"
check configuration_1e400 GameConfigurationData.json '"field":"_speed"'

fresh configuration_speed
sed -i 's/"_speed": [0-9.]*/"_speed": 1e30/' "$scratch/configuration_speed/GameConfigurationData.json"
check configuration_speed GameConfigurationData.json 'must be 1 to 40'

fresh road_settings_1e400
sed -i '0,/"cPStepSize": [0-9.]*/s//"cPStepSize": 1e400/' "$scratch/road_settings_1e400/GeneratorDatas.json"
check road_settings_1e400 GeneratorDatas.json '[0].cPStepSize'

fresh road_settings_empty
: >"$scratch/road_settings_empty/GeneratorDatas.json"
check road_settings_empty GeneratorDatas.json 'the file is empty'

fresh texts_1e400
sed -i '0,/"Languages"/s//"Size": 1e400, "Languages"/' "$scratch/texts_1e400/LocalizationData.json"
check texts_1e400 LocalizationData.json '"field":"Size"'

if [[ $failures -ne 0 ]]; then
  echo "$failures case(s) failed"
  exit 1
fi
