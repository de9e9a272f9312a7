# Makes staff_import.xls, a legacy (Excel 97-2003) staff list as a unit
# sends it for import: a header row, persons in columns 1 to 14, birth
# dates as a date cell, as a bare day serial and as text, then a row whose
# first five columns are empty (the end of the list) and a row after it.
# Uses the record writers of the sheet fixtures; run: python3 make_staff_import_xls.py
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sheet"))
from make_fixtures import (EOF, biff8_str16, bof, cell, companions, compound_file, date_serial, font, rec,
                           rk_int, workbook_stream, xfs)

HEADER = ["序号", "部门", "自定义编号", "姓名", "性别", "年龄", "身份证号", "婚姻状况", "分组", "家庭电话", "地址",
          "出生日期", "办公电话", "手机"]
# (texts by column, age, birth date as ("date", y, m, d) | ("serial", y, m, d) | ("text", s))
PERSONS = [
    (["1", "生产部", "DF1001", "王小明", "男"], 35, "330102198901010011", "已婚", "员工", "0571-86001001",
     "杭州市上城区解放路1号", ("date", 1989, 1, 1), "0571-86002001", "13900001001"),
    (["2", "财务部", "DF1002", "O'Neil 李", "女"], 29, "330102199503150022", "未婚", "经理", "", "",
     ("serial", 1995, 3, 15), "", "13900001002"),
    (["3", "", "DF1003", "赵六", "男"], 41, "", "", "员工", "", "", ("text", "1983/7/9"), "", ""),
]


def main():
    xf_records, xi = xfs(8, [0, 14])
    head = bof(8, 0x0005) + rec(0x0042, struct.pack("<H", 1200)) + b"".join(font(8, "宋体") for _ in range(5))
    head += xf_records
    head += rec(0x00EB, b"\x0f\x00" * 2200)  # padding: the stream lives in ordinary sectors

    def text(r, c, s):
        return rec(0x0204, cell(r, c, xi[0]) + biff8_str16(s)) if s else b""

    def number(r, c, v, fmt=0):
        return rec(0x0203, cell(r, c, xi[fmt]) + struct.pack("<d", float(v)))

    body = bof(8, 0x0010) + rec(0x0200, struct.pack("<IIHHH", 0, 7, 0, 14, 0))
    for c, h in enumerate(HEADER):
        body += text(0, c, h)
    for i, (first, age, sfz, hy, fz, jt, dz, born, bg, sj) in enumerate(PERSONS):
        r = i + 1
        for c, s in enumerate(first):
            body += text(r, c, s)
        body += rec(0x027E, cell(r, 5, xi[0]) + rk_int(age))
        for c, s in ((6, sfz), (7, hy), (8, fz), (9, jt), (10, dz), (12, bg), (13, sj)):
            body += text(r, c, s)
        if born[0] == "date":
            body += number(r, 11, date_serial(*born[1:]), 14)
        elif born[0] == "serial":
            body += number(r, 11, date_serial(*born[1:]))
        else:
            body += text(r, 11, born[1])
    # Row 5: the first five columns empty, the list ends here.
    body += text(4, 5, "不算")
    # Row 6: after the end, never imported.
    body += text(5, 0, "4") + text(5, 3, "不导入")
    body += EOF
    stream = workbook_stream(8, head, [("人员", 0, 0, body)])
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "staff_import.xls"), "wb") as f:
        f.write(compound_file(companions() + [("Workbook", stream)]))


if __name__ == "__main__":
    main()
