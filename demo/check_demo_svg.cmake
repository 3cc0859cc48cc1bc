# Runs the demonstration into a fresh temporary folder and checks that it
# exits 0 and writes two SVG documents of plain ASCII text: the arc edit at
# the path it is given and the curve edit beside it.
#   cmake -DDEMO=<tarnix_demo> -DWORK_DIR=<folder> -P check_demo_svg.cmake
string(RANDOM LENGTH 10 tag)
set(dir "${WORK_DIR}/demo-check-${tag}")
file(MAKE_DIRECTORY "${dir}")
set(arc_svg "${dir}/arc edit.svg")
set(curve_svg "${dir}/curve edit.svg")
execute_process(COMMAND "${DEMO}" "${arc_svg}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")

set(failures "")
if(NOT rc STREQUAL "0")
  string(APPEND failures "the demonstration exited with ${rc}:\n${err}\n")
endif()

# svg: the file; name: its file name as a regular expression; drawn: a
# regular expression the document must match (what the edit draws).
function(check_svg svg name drawn)
  if(NOT EXISTS "${svg}")
    string(APPEND failures "the demonstration wrote no file at ${svg}\n")
  else()
    file(READ "${svg}" text)
    if(NOT text MATCHES "^<\\?xml version=\"1.0\" encoding=\"UTF-8\"\\?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" [^<>]*>")
      string(APPEND failures "${svg} does not start with an SVG start tag\n")
    endif()
    if(NOT text MATCHES "</svg>\n$")
      string(APPEND failures "the SVG document ${svg} is not closed\n")
    endif()
    # Plain ASCII only: the picture reads on a machine without CJK fonts.
    if(text MATCHES "[^\t\n -~]")
      string(APPEND failures "${svg} holds characters outside ASCII, which need fonts a plain machine may lack\n")
    endif()
    if(NOT text MATCHES "${drawn}")
      string(APPEND failures "${svg} does not draw what the edit handed over (${drawn})\n")
    endif()
  endif()
  if(NOT out MATCHES "SVG written: [^\n]*${name}")
    string(APPEND failures "the demonstration did not say where it wrote ${name}\n")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# The arc: its sampled segments as one path, and mid-drag the grabbed
# handle's red triangle; the curve: its polylines and the node handles in
# cyan, and the tangent handles (pale blue triangle, cyan handle line).
check_svg("${arc_svg}" "arc edit\\.svg"
  "<path d=\"M[^\"]*\" fill=\"none\" stroke=\"#00ff00\".*<polygon points=\"[^\"]*\" fill=\"#ff0000\"")
check_svg("${curve_svg}" "curve edit\\.svg"
  "<polyline points=\"[^\"]*\"/>.*<circle [^>]*fill=\"#00ffff\".*<line [^>]*stroke=\"#00ffff\".*<polygon points=\"[^\"]*\" fill=\"#e6e6ff\"")
# What the run prints: the curve tool's start, and for the interactive edit
# the step's slots at every event, among them a grab (dragging 1, a drag
# step) and a W press that returns at once.
foreach(expected
    "iΔΔ画曲线多条\\([^\n]*\\) = 1|the curve tool did not start"
    "ΔΔ拖乚 #[0-9]+ +left button press +dragging=1 tangentMode=0 passThrough=0 stepDone=1|no grab of the handle tool was printed"
    "ΔΔ拖乚 #[0-9]+ +W press +dragging=- tangentMode=1 passThrough=0 stepDone=- finished=0|no W press of the tangent handles was printed"
    # The module's own trace line comes with a word on what it is.
    "its own trace of the call [^\n]*:\n《《《 Δ定义画数db \n|the module's line \"《《《 Δ定义画数db\" is printed without a word on what it is")
  string(FIND "${expected}" "|" bar REVERSE)
  string(SUBSTRING "${expected}" 0 ${bar} pattern)
  math(EXPR after "${bar} + 1")
  string(SUBSTRING "${expected}" ${after} -1 what)
  if(NOT out MATCHES "${pattern}")
    string(APPEND failures "${what}\n")
  endif()
endforeach()

# Both applied paths keep between the grid rows beside them: an edit whose
# faces fold over each other is no result a user would keep.
string(REGEX MATCHALL "the path lies between the rows beside it at all [0-9]+ columns" kept "${out}")
list(LENGTH kept kept_count)
if(NOT kept_count EQUAL 2)
  string(REGEX MATCHALL "the path crosses a row beside it[^\n]*" folded "${out}")
  string(APPEND failures "an applied path does not keep between the rows beside it: ${folded}\n")
endif()

file(REMOVE_RECURSE "${dir}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
