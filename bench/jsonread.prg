// A 50 MB JSON document (made by bench/compare.py) read with PARSEJSON: its size, and a
// number from its last record.
text = STRINGFROMFILE('build-bench/bigjson.json');
doc = PARSEJSON(text);
? doc.SIZE();
last = doc.VALUEGET(doc.SIZE());
? last.VALUEGET(2);
