def main():
    values = []
    i = 0
    while i < 1000000:
        i = i + 1
        values.append(i * 3)
    print(len(values))
    print(values[999999])


main()
