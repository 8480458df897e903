# Runs tickvane-fmt with a table of arguments and checks its exit code and exact output.
# -DFMT=<program> [-DEMULATOR=<emulator with '|' between its words>]
string(REPLACE "|" ";" emulator "${EMULATOR}")

if(emulator)
    # Wine reads a Unix command line in the Unix locale's character set and hands the program
    # its arguments in the ANSI code page (1252 for this locale), as Windows does with a
    # command line that holds those characters. Outside a UTF-8 locale it would mangle them.
    set(ENV{LC_ALL} C.UTF-8)
endif()

# check(<name> <exit code> <stdout> <stderr> args...)
# <stdout> is the exact text, a regular expression when it starts with '^', or *ANY*.
# <stderr> is the exact text (one line), EMPTY or SOME.
function(check name code out err)
    execute_process(COMMAND ${emulator} ${FMT} ${ARGN}
        RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
    if(emulator)
        # Standard error is a text stream on Windows: its lines end in CR LF there.
        string(REPLACE "\r\n" "\n" stderr "${stderr}")
    endif()
    set(ok TRUE)
    if(NOT rc STREQUAL code)
        set(ok FALSE)
    endif()
    if(out MATCHES "^\\^")
        if(NOT stdout MATCHES "${out}")
            set(ok FALSE)
        endif()
    elseif(NOT out STREQUAL "*ANY*" AND NOT stdout STREQUAL out)
        set(ok FALSE)
    endif()
    if(err STREQUAL "EMPTY")
        if(NOT stderr STREQUAL "")
            set(ok FALSE)
        endif()
    elseif(err STREQUAL "SOME")
        if(stderr STREQUAL "")
            set(ok FALSE)
        endif()
    elseif(NOT stderr STREQUAL err)
        set(ok FALSE)
    endif()
    if(NOT ok)
        message(SEND_ERROR "${name}: exit ${rc}, stdout [${stdout}], stderr [${stderr}]; "
                           "expected exit ${code}, stdout [${out}], stderr [${err}]")
    endif()
endfunction()

set(when 2009-03-03T09:05:07)
set(range "0100-01-01T00:00:00 to 9999-12-31T23:59:59")
set(usage "^usage: tickvane-fmt \\[--\\] FORMAT \\[DATE\\]\r?\n.*Exit status:")

# Bytes of 0x80 and above, as they reach the program and as it prints them: e-acute and the
# euro sign are 0xE9 and 0x80 in code page 1252. Natively the bytes go through unchanged;
# under Wine they are typed as the characters they stand for (UTF-8).
string(ASCII 233 e_acute)
string(ASCII 128 euro)
if(emulator)
    string(ASCII 195 169 typed_e_acute)
    string(ASCII 226 130 172 typed_euro)
else()
    set(typed_e_acute "${e_acute}")
    set(typed_euro "${euro}")
endif()
string(REPEAT x 300 long_literal)

check(help 0 "${usage}" EMPTY --help)
check(help-short 0 "${usage}" EMPTY -h)
check(help-before-a-date 0 "${usage}" EMPTY --help ${when})
check(format-after-dashes 0 "-h\n" EMPTY -- -h ${when})
check(default-format 0 "Tue 3/3\n9:05 AM\n" EMPTY "%a %#m/%#d\\n%#I:%M %p" ${when})
check(single-line-keeps-backslash 0 "09\\05\n" EMPTY "%H\\%M" ${when})
check(double-backslash 0 "09\\\n05\n" EMPTY "%H\\\\n%M" ${when})
check(long-date 0 "Tuesday, March 03, 2009 09:05:07\n" EMPTY "%#c" ${when})
check(non-ascii-bytes 0 "caf${e_acute} 09${euro}\n" EMPTY "caf${typed_e_acute} %H${typed_euro}" ${when})
check(text-that-reads-bad-format 0 "Bad Format\n" EMPTY "Bad Format" ${when})
check(invalid 0 "Invalid DateTime\n" EMPTY "%Y" invalid)

# "Bad Format": exit 1 and the reason.
check(bad-format 1 "Bad Format\n"
      "tickvane-fmt: %e is not a format code (byte 4 of the format)\n" "%H %e" ${when})
check(bad-format-multi-line 1 "Bad Format\n"
      "tickvane-fmt: %Q is not a format code (byte 1 of the format)\n" "%Q\\n%H" ${when})
check(bad-format-width 1 "Bad Format\n"
      "tickvane-fmt: %2 is not a format code (byte 4 of the format)\n" "%H:%2M" ${when})
check(bad-format-high-byte 1 "Bad Format\n"
      "tickvane-fmt: %#\\xE9 is not a format code (byte 1 of the format)\n"
      "%#${typed_e_acute}" ${when})
check(bad-format-at-end 1 "Bad Format\n"
      "tickvane-fmt: %# at the end of the format has no code after it\n" "%H:%M %#" ${when})
check(bad-format-too-long 1 "Bad Format\n"
      "tickvane-fmt: the text would be 304 bytes; the limit is 255\n" "${long_literal}%Y" ${when})
check(bad-format-year-before-1900 1 "Bad Format\n"
      "tickvane-fmt: %y cannot show this date (byte 4 of the format)\n" "%Y %y"
      1899-12-31T00:00:00)
check(bad-format-empty-text 1 "Bad Format\n"
      "tickvane-fmt: the format gives an empty text\n" "%\r" ${when})
check(null 1 "Bad Format\n" "tickvane-fmt: a null date has no text\n" "%Y" null)

# Dates it refuses: exit 2, the field or the range named.
check(first-date 0 "0100-01-01 00:00:00\n" EMPTY "%Y-%m-%d %H:%M:%S" 0100-01-01T00:00:00)
check(last-date 0 "9999-12-31 23:59:59\n" EMPTY "%Y-%m-%d %H:%M:%S" 9999-12-31T23:59:59)
check(leap-day 0 "2008-02-29\n" EMPTY "%Y-%m-%d" 2008-02-29T00:00:00)
check(year-before-0100 2 ""
      "tickvane-fmt: 0099-12-31T23:59:59: year 99 is before 0100; dates run from ${range}\n"
      "%Y" 0099-12-31T23:59:59)
check(no-such-day 2 ""
      "tickvane-fmt: 2009-02-29T00:00:00: day 29 is not in February 2009, which has 28 days\n"
      "%Y" 2009-02-29T00:00:00)
check(february-30 2 ""
      "tickvane-fmt: 2009-02-30T00:00:00: day 30 is not in February 2009, which has 28 days\n"
      "%Y" 2009-02-30T00:00:00)
check(day-0 2 "" "tickvane-fmt: 2009-04-00T00:00:00: day 0 is not in April 2009, which has 30 days\n"
      "%Y" 2009-04-00T00:00:00)
check(month-13 2 "" "tickvane-fmt: 2009-13-01T00:00:00: month 13 is not from 01 to 12\n"
      "%Y" 2009-13-01T00:00:00)
check(hour-24 2 "" "tickvane-fmt: 2009-01-01T24:00:00: hour 24 is not from 00 to 23\n"
      "%Y" 2009-01-01T24:00:00)
check(minute-60 2 "" "tickvane-fmt: 2009-01-01T23:60:00: minute 60 is not from 00 to 59\n"
      "%Y" 2009-01-01T23:60:00)
check(second-60 2 "" "tickvane-fmt: 2009-12-31T23:59:60: second 60 is not from 00 to 59\n"
      "%Y" 2009-12-31T23:59:60)
set(not_a_date "(a DATE is YYYY-MM-DDTHH:MM:SS from ${range}, invalid or null)")
check(not-a-date 2 "" "tickvane-fmt: not a date: 2009-3-3T09:05:07 ${not_a_date}\n"
      "%Y" 2009-3-3T09:05:07)
check(trailing-text 2 "" "tickvane-fmt: not a date: 2009-03-03T09:05:07Z ${not_a_date}\n"
      "%Y" 2009-03-03T09:05:07Z)

# Usage errors: exit 2.
set(usage_error "tickvane-fmt: expected FORMAT [DATE]; see tickvane-fmt --help\n")
check(no-arguments 2 "" "${usage_error}")
check(only-dashes 2 "" "${usage_error}" --)
check(too-many-arguments 2 "" "${usage_error}" "%Y" ${when} extra)
check(current-time 0 "^[0-9][0-9][0-9][0-9][01][0-9][0-3][0-9]\n$" EMPTY "%Y%m%d")

# An empty argument does not survive a CMake list: the empty format is run on its own.
execute_process(COMMAND ${emulator} ${FMT} "" ${when}
    RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
string(REPLACE "\r\n" "\n" stderr "${stderr}")
if(NOT rc STREQUAL "1" OR NOT stdout STREQUAL "Bad Format\n" OR
   NOT stderr STREQUAL "tickvane-fmt: the format is empty\n")
    message(SEND_ERROR "empty-format: exit ${rc}, stdout [${stdout}], stderr [${stderr}]")
endif()
