#!/usr/bin/env python3
"""pelvora-mdb create, add-table and apply: results, exit codes, and files left untouched on error.

usage: tool_write_commands.py PELVORA_MDB SCHEMAS_DIR SAMPLES_DIR
"""
import json
import os
import resource
import shutil
import subprocess
import sys
import tempfile

tool, schemas, samples = sys.argv[1:4]
failures = []


def run(args, stdin=""):
    p = subprocess.run([tool] + args, input=stdin.encode(), capture_output=True)
    return p.returncode, p.stdout.decode(), p.stderr.decode()


def expect(what, condition, detail=""):
    if not condition:
        failures.append(f"{what} {detail}".strip())


def read(path):
    with open(path, "rb") as f:
        return f.read()


with tempfile.TemporaryDirectory() as tmp:
    db = os.path.join(tmp, "DataStok.Mdb")
    code, _, err = run(["create", db, os.path.join(schemas, "DataStok.json")])
    expect("create: exit 0", code == 0, err)
    expect("create: check passes", run(["check", db])[0] == 0)
    schema = json.loads(run(["schema", db])[1])
    expect("create: tables", [t["name"] for t in schema["tables"]] == ["DataStok", "StokHareket"])
    expect("create: StokKod is ordinal 8 of StokHareket",
           schema["tables"][1]["columns"][8]["name"] == "StokKod")
    indexes = [[(i["name"], bool(i.get("unique")), [c["name"] for c in i["columns"]])
                for i in t.get("indexes", [])] for t in schema["tables"]]
    expect("create: StokHareket's one index, StokKod, not unique",
           indexes == [[], [("StokKod", False, ["StokKod"])]], json.dumps(indexes))
    same_code = ['{"insert":"StokHareket","row":["PERAKENDE SATIŞ","Çay",%d,1,1,1,'
                 '"2024-01-0%dT10:00:00",1,"S1"]}\n' % (n, n) for n in (1, 2, 3)]
    code, _, err = run(["apply", db], "".join(same_code))
    expect("apply of one code three times: exit 0", code == 0, err)
    expect("apply of one code three times: check passes", run(["check", db])[0] == 0)
    expect("apply of one code three times: three rows",
           len(run(["export", db, "StokHareket"])[1].splitlines()) == 3)

    made = read(db)
    code, _, _ = run(["create", db, os.path.join(schemas, "DataCari.json")])
    expect("create over an existing file: exit 1", code == 1)
    expect("create over an existing file: file untouched", read(db) == made)

    indexed_schema = os.path.join(tmp, "indexed.json")
    with open(indexed_schema, "w") as f:
        f.write(run(["schema", os.path.join(samples, "shop", "DataStok.Mdb")])[1])
    other = os.path.join(tmp, "other.mdb")
    code, _, err = run(["create", other, indexed_schema])
    expect("create with indexes: exit 0", code == 0, err)
    expect("create with indexes: check passes", run(["check", other])[0] == 0)
    remade = json.loads(run(["schema", other])[1])
    original = json.loads(open(indexed_schema).read())
    expect("create with indexes: the same indexes",
           [t["indexes"] for t in remade["tables"]] == [t["indexes"] for t in original["tables"]],
           json.dumps(remade["tables"][0]["indexes"]))

    lines = "\n".join(json.dumps(x, ensure_ascii=False) for x in [
        {"insert": "DataStok", "row": ["A1", "Çay", 10.5, 12, 5, 5, 0, None]},
        {"insert": "DataStok", "row": ["A2", "Şeker", 20, 25, 3, 3, 0, 7]},
        {"insert": "StokHareket", "row": ["PERAKENDE SATIŞ", "Çay", 1, 12, 10.5, 12,
                                          "2024-03-01T14:30:00", 1, "A1"]},
        {"update": "DataStok", "where": {"StokKod": "A1"}, "set": {"Adet": 4, "SatisMiktar": 1}},
        {"update": "DataStok", "where": {"StokKod": "a1"}, "set": {"Adet": 99}},
        {"delete": "DataStok", "where": {"StokKod": "A2", "StokAd": "Şeker"}},
    ]) + "\n"
    code, out, err = run(["apply", db], lines)
    expect("apply: exit 0", code == 0, err)
    expect("apply: counts", out == "3 inserted, 1 updated, 1 deleted\n", repr(out))
    rows = run(["export", db, "DataStok"])[1]
    expect("apply: rows", rows == '["A1","Çay",10.5,12,4,5,1,null]\n', repr(rows))
    expect("apply: check passes", run(["check", db])[0] == 0)

    saved = read(db)
    bad_batches = {
        "unknown column": '{"insert":"DataStok","row":["B","x",1,1,1,1,1,1]}\n'
                          '{"update":"DataStok","where":{"Yok":1},"set":{"Adet":1}}\n',
        "value that does not fit": '{"insert":"DataStok","row":["' + "x" * 51 + '","x",1,1,1,1,1,1]}\n',
        "bad line": '{"insert":"DataStok","row":["B","x",1,1,1,1,1,1]}\n{"insert":\n',
        "unknown table": '{"delete":"Yok","where":{}}\n',
        "wrong type": '{"insert":"DataStok","row":["B","x","bir",1,1,1,1,1]}\n',
        # Members given twice or not known would be dropped without a word.
        "second insert member": '{"insert":"DataStok","insert":"StokHareket",'
                                '"row":["B","x",1,1,1,1,1,1]}\n',
        "second row member": '{"insert":"DataStok","row":["B","x",1,1,1,1,1,1],'
                             '"row":["C","y",1,1,1,1,1,1]}\n',
        "repeated column in set": '{"update":"DataStok","where":{},"set":{"Adet":1,"Adet":2}}\n',
        "unknown member": '{"insert":"DataStok","row":["B","x",1,1,1,1,1,1],"wher":{}}\n',
        "two changes in one line": '{"delete":"DataStok","where":{},"update":"DataStok"}\n',
    }
    for what, batch in bad_batches.items():
        code, _, err = run(["apply", db], batch)
        expect(f"apply with {what}: exit 1", code == 1, err)
        expect(f"apply with {what}: file untouched", read(db) == saved)

    # Values no column should hold: each refused with its line and column, nothing written.
    values_schema = os.path.join(tmp, "values.json")
    with open(values_schema, "w") as f:
        json.dump({"tables": [{"name": "Degerler", "indexes": [], "columns": [
            {"name": "Tek", "type": "float", "size": 4},
            {"name": "Cift", "type": "double", "size": 8},
            {"name": "Tarih", "type": "datetime", "size": 8},
            {"name": "Metin", "type": "text", "size": 100},
            {"name": "Not", "type": "memo", "size": 0}]}]}, f)
    values_db = os.path.join(tmp, "values.mdb")
    code, _, err = run(["create", values_db, values_schema])
    expect("create the values table: exit 0", code == 0, err)
    plain = [1.5, 2.5, "2024-03-01T14:30:00", "Çay", "not"]
    code, _, err = run(["apply", values_db], json.dumps({"insert": "Degerler", "row": plain}) + "\n")
    expect("apply a plain row: exit 0", code == 0, err)
    kept = read(values_db)
    refused = [  # (column index, value as JSON text, column named in the message)
        (2, '"2024-02-30T00:00:00"', "Tarih"),
        (2, '"2023-02-29T00:00:00"', "Tarih"),
        (2, '"2024-04-31T00:00:00"', "Tarih"),
        (2, '"0000-01-01T00:00:00"', "Tarih"),
        (2, '"0099-12-31T23:59:59"', "Tarih"),
        (2, '"-999-01-01T00:00:00"', "Tarih"),
        (2, '"-0999-01-01T00:00:00"', "Tarih"),
        (2, '" 024-01-01T00:00:00"', "Tarih"),
        (2, '"2024-01-01T00:00:00.-12"', "Tarih"),
        (2, '"2024-01-01T00:00:-1"', "Tarih"),
        (2, '"10000-01-01T00:00:00"', "Tarih"),
        (0, "1e39", "Tek"),
        (0, '"NaN"', "Tek"),
        (1, "1e400", "Cift"),
        (1, "-1e400", "Cift"),
        (1, '"NaN"', "Cift"),
        (1, '"Infinity"', "Cift"),
        # Too small to be kept as written: zero once read, or below the normal range.
        (1, "1e-400", "Cift"),
        (1, "-2e-400", "Cift"),
        (1, "4.9e-324", "Cift"),
        (0, "1e-46", "Tek"),
        (0, "1e-40", "Tek"),
        (3, '"a\\u0000b"', "Metin"),
        (4, '"not\\u0000kesilir"', "Not"),
    ]
    for column, value, name in refused:
        cells = [json.dumps(v) for v in plain]
        cells[column] = value
        insert = '{"insert":"Degerler","row":[' + ",".join(cells) + ']}'
        update = '{"update":"Degerler","where":{},"set":{"' + name + '":' + value + '}}'
        for what, line in (("insert", insert), ("update", update)):
            batch = json.dumps({"insert": "Degerler", "row": plain}) + "\n" + line + "\n"
            code, _, err = run(["apply", values_db], batch)
            case = f"apply {what} of {value} into {name}:"
            expect(f"{case} exit 1", code == 1, err)
            expect(f"{case} names line 2 and the column", "line 2: " in err and name in err, err)
            expect(f"{case} file untouched", read(values_db) == kept)
    edges = [[3.4028234663852886e38, -1.7976931348623157e308, "0100-01-01T00:00:00", "a", "b"],
             [1.5, 2.5, "9999-12-31T23:59:59.999", "a", "b"],
             [1.5, 2.5, "2024-02-29T12:00:00", "a", "b"],
             [1.1754943508222875e-38, 2.2250738585072014e-308, "2024-02-29T12:00:00", "a", "b"],
             [0, 0.0, "2024-02-29T12:00:00", "a", "b"]]
    batch = "".join(json.dumps({"insert": "Degerler", "row": row}) + "\n" for row in edges)
    code, _, err = run(["apply", values_db], batch)
    expect("apply the edges of each range: exit 0", code == 0, err)
    dates = [json.loads(r)[2] for r in run(["export", values_db, "Degerler"])[1].splitlines()]
    expect("apply the edges of each range: dates as given",
           dates[1:4] == ["0100-01-01T00:00:00", "9999-12-31T23:59:59.999", "2024-02-29T12:00:00"],
           repr(dates))

    shop = os.path.join(tmp, "shop.mdb")
    shutil.copy(os.path.join(samples, "shop", "DataStok.Mdb"), shop)
    os.chmod(shop, 0o644)
    before = read(shop)
    with open(os.path.join(samples, "shop", "expected", "DataStok", "DataStok.jsonl")) as f:
        first = json.loads(f.readline())
    code, _, err = run(["apply", shop], json.dumps({"insert": "DataStok", "row": first}) + "\n")
    expect("apply repeating a primary key: exit 1", code == 1, err)
    expect("apply repeating a primary key: names the index", "PrimaryKey" in err, err)
    expect("apply repeating a primary key: file untouched", read(shop) == before)
    first[0] = "YENI.001"
    code, out, err = run(["apply", shop], json.dumps({"insert": "DataStok", "row": first}) + "\n")
    expect("apply on a table with indexes: exit 0", code == 0, err)
    expect("apply on a table with indexes: check passes", run(["check", shop])[0] == 0)
    # Characters outside the Basic Multilingual Plane in an indexed text: all keyed alike.
    for code_text in ("YENI.\U0001F642", "YENI.\U0001F600"):
        first[0] = code_text
        code, out, err = run(["apply", shop], json.dumps({"insert": "DataStok", "row": first}) + "\n")
        expect(f"apply of an indexed {code_text!r}: exit 0", code == 0, err)
    expect("apply of indexed characters outside the plane: check passes",
           run(["check", shop])[0] == 0)

    # Memory running short (an address-space limit, as a small machine or a ulimit gives):
    # a clean "out of memory" (exit 2) and the file as it was, or the change made; never a
    # signal. An update with a "where" reads the whole table, so memory runs out there.
    roomy = os.path.join(tmp, "roomy.mdb")
    code, _, err = run(["create", roomy, os.path.join(schemas, "DataStok.json")])
    many = "".join(json.dumps({"insert": "StokHareket", "row": [
        "Ali Veli Ticaret", "Vida 4x40 galvaniz", 1, 2, 3, 4, "2024-01-01T00:00:00", n,
        "K%d" % (n % 500)]}) + "\n" for n in range(40000))
    code, _, err = run(["apply", roomy], many)
    expect("apply of 40000 movements: exit 0", code == 0, err)
    roomy_bytes = read(roomy)
    update = '{"update":"StokHareket","where":{"StokKod":"K7"},"set":{"Miktar":5}}\n'
    for megabytes in (20, 40, 60, 70, 80, 90, 100, 120, 140, 160):
        limit = megabytes << 20
        p = subprocess.run([tool, "apply", roomy], input=update.encode(), capture_output=True,
                           preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS, (limit, limit)))
        err = p.stderr.decode(errors="replace")
        case = f"apply under a {megabytes} MB address-space limit:"
        expect(f"{case} exit 0 or 2, no signal", p.returncode in (0, 2), f"{p.returncode} {err}")
        if p.returncode == 2:
            expect(f"{case} says out of memory", "out of memory" in err, err)
            expect(f"{case} file untouched", read(roomy) == roomy_bytes)
        roomy_bytes = read(roomy)

    # The ends of the value ranges go in and come out as written, also through Jackcess.
    extremes = os.path.join(tmp, "extremes.json")
    with open(extremes, "w") as f:
        json.dump({"tables": [{"name": "Uclar", "columns": [
            {"name": "Para", "type": "currency", "size": 8},
            {"name": "Tek", "type": "float", "size": 4}]}]}, f)
    ends = os.path.join(tmp, "ends.mdb")
    expect("create with currency and single: exit 0", run(["create", ends, extremes])[0] == 0)
    code, _, err = run(["apply", ends],
                       '{"insert":"Uclar","row":["-922337203685477.5808",-5217292300]}\n'
                       '{"insert":"Uclar","row":["922337203685477.5807",3.4028235e+38]}\n')
    expect("apply of the smallest and largest currency: exit 0", code == 0, err)
    want = ('["-922337203685477.5808",-5217292300]\n'
            '["922337203685477.5807",3.4028235e+38]\n')
    rows = run(["export", ends, "Uclar"])[1]
    expect("export of the range ends", rows == want, repr(rows))
    jackcess = os.path.join(samples, "..", "oracle", "jackcess", "jackcess")
    if shutil.which("java") and os.path.exists("/usr/share/java/commons-logging.jar"):
        p = subprocess.run([jackcess, "dump", ends, "Uclar"], capture_output=True)
        expect("Jackcess reads the range ends alike", p.stdout.decode() == want, p.stdout.decode())
    saved = read(ends)
    for amount in ("-922337203685477.5809", "922337203685477.5808"):
        code, _, err = run(["apply", ends], '{"insert":"Uclar","row":["%s",0]}\n' % amount)
        expect(f"apply of currency {amount}: exit 1", code == 1, err)
        expect(f"apply of currency {amount}: names the range", "out of range" in err, err)
    expect("refused currencies: file untouched", read(ends) == saved)

    # A file with a second name is the machine's doing, not the change's: exit 2, untouched.
    linked = os.path.join(tmp, "linked.mdb")
    shutil.copyfile(ends, linked)
    os.link(linked, os.path.join(tmp, "second-name.mdb"))
    saved = read(linked)
    code, _, err = run(["apply", linked], '{"insert":"Uclar","row":["1",0]}\n')
    expect("apply on a file with two names: exit 2", code == 2, err)
    expect("apply on a file with two names: file untouched", read(linked) == saved)

    # add-table: the account lines' table, as the shipped schema defines it, into a DataCari.Mdb
    # made before it existed (a shop's file), then rows into it.
    cari = os.path.join(tmp, "DataCari.Mdb")
    with open(os.path.join(schemas, "DataCari.json")) as f:
        shipped = json.load(f)
    accounts_only = os.path.join(tmp, "accounts.json")
    with open(accounts_only, "w") as f:
        json.dump({"tables": [t for t in shipped["tables"] if t["name"] == "DataCari"]}, f)
    expect("create DataCari: exit 0", run(["create", cari, accounts_only])[0] == 0)
    lines_schema = os.path.join(tmp, "lines.json")
    with open(lines_schema, "w") as f:
        json.dump({"tables": [t for t in shipped["tables"] if t["name"] == "CariHareket"]}, f)
    code, out, err = run(["add-table", cari, lines_schema, "CariHareket"])
    expect("add-table: exit 0, silent", code == 0 and out == "", err)
    expect("add-table: check passes", run(["check", cari])[0] == 0)
    schema = json.loads(run(["schema", cari])[1])
    expect("add-table: the tables", [t["name"] for t in schema["tables"]] ==
           ["DataCari", "CariHareket"], json.dumps(schema)[:300])
    code, _, err = run(["apply", cari], '{"insert":"CariHareket","row":'
                       '["C1","2026-12-18T10:00:00",150.5,1,"Tahsilat"]}\n')
    expect("apply into the added table: exit 0", code == 0, err)
    expect("apply into the added table: check passes", run(["check", cari])[0] == 0)
    saved = read(cari)
    for named, asked, why in (("carihareket", "carihareket", "the same name in other letter case"),
                              ("Baska", "Yok", "a table the schema lacks")):
        with open(lines_schema) as f:
            other = json.load(f)
        other["tables"][0]["name"] = named
        with open(lines_schema, "w") as f:
            json.dump(other, f)
        code, _, err = run(["add-table", cari, lines_schema, asked])
        expect(f"add-table of {why}: exit 1", code == 1, err)
    expect("refused add-tables: file untouched", read(cari) == saved)

    expect("apply without a file: exit 2", run(["apply"])[0] == 2)
    expect("apply on a missing file: exit 2", run(["apply", os.path.join(tmp, "none.mdb")], "")[0] == 2)

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
