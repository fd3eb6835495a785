def main():
    values = [i % 1000 for i in range(1, 200001)]
    for k in range(3):
        for i in range(1, 200000):
            values[i] = (values[i] + values[i - 1]) % 1000
    s = 0
    for v in values:
        s = s + v
    print(s)


main()
